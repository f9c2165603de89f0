#pragma once
// The few file operations the calculation files need, on POSIX calls: the existence test, the
// whole-file read, the line-by-line text input with its error numbers, and the atomic replace.
//
// Every one of them reaches its file the same way, one part of the path at a time from an open
// folder: each part is opened without following it, a symbolic link is followed only when it
// is the user's own or root's, and only by walking what it names from the folder it stands in;
// the file itself is then opened, created, renamed or removed relative to the folder reached.
// Nobody who may write a folder on the path can swap a part for a link between a check and the
// use it guards: a link that someone else planted, wherever on the path it stands or comes to
// stand, makes a read fail as access denied (EACCES) and a save fail unchanged (EPERM). The
// system's own links to open files and folders (/proc/self/fd/N) are followed by the system.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// Whether the path names an existing regular file, after following the links a read follows.
// A folder, a device or a dangling link does not count; a link of someone else's counts, so
// that the read which follows fails as access denied and says so.
bool IsExistingFile(const std::string& path);

// The part of a path after its last "/": the file name without its folder.
std::string ExtractFileName(std::string_view path);

// The largest file the program reads: a calculation file, an old file or Config.ini larger
// than this is refused before it is read, so that no file can take the program's memory or
// keep the window waiting.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

// Reads the whole file into bytes. Returns 0, or the errno of the step that failed; a name
// that is not a regular file gives EISDIR for a folder, EINVAL for anything else, and a file
// larger than kMaxFileSize gives EFBIG.
int ReadWholeFile(const std::string& path, std::string& bytes);

// Reads what the descriptor gives, to its end, into bytes: a pipe or a device as well as a
// file. The size bytes has on entry is the room for the first read, when the caller knows
// what to expect. Returns 0, or the errno of the read that failed, or EFBIG past kMaxFileSize
// bytes; bytes is then empty.
int ReadAll(int fd, std::string& bytes);

// Opens what the path names for reading, as the reads above reach it: a pipe or a device as
// well as a file. Returns the descriptor, or -1 with errno (EACCES for a link of someone
// else's).
int OpenForReading(const std::string& path);

// The names in the folder that a read takes for files: regular files, the user's own and
// root's links that lead to one, and the links of others, which are not followed and whose read
// fails. Returns 0, or the errno of the step that failed (ENOTDIR for a path that names no
// folder, EACCES for a link of someone else's on the way); names is then empty.
int FilesIn(const std::string& folder, std::vector<std::string>& names);

// Throws the failure for what ReadWholeFile or ReadAll returned, naming the path: FileTooLarge
// for EFBIG, InOutError for any other error; returns for 0.
void ThrowIfReadFailed(int error, const std::string& path);

// Replaces the file's content with the pieces, one after the other, so that a failure at any
// step leaves the former file exactly as it was: the bytes go to a new file beside it, which
// is flushed to the disk, given the former file's permissions, owner and group, and renamed
// over it. A symbolic link of the user's own or of root is followed, and the file it points
// to is replaced, not the link; a link of anyone else is not followed, and the save fails. A
// file that may not be written (read-only, for root too) is not replaced. When the new file
// cannot keep the former one's owner, group or other names (hard links), or the folder
// refuses it, the bytes are written into the file in place after their room is reserved.
// The new file is made, written, renamed and, on failure, removed in the folder the walk
// reached, by that folder's descriptor, and takes the mode and owners of the file it replaces
// there: the folder cannot change under the save, and no file of the attempt lands anywhere
// else. Returns whether the file now holds the bytes; on failure nothing of the attempt is
// left behind, and errno says why (EPERM for a link that is not followed, EACCES for a file
// that may not be written). A successful save also removes the user's temporary files of an
// earlier save that was killed on its way, once they are ten minutes old.
bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces);

// The name of a save's temporary file for its random part of eight letters and digits:
// ".tarvelo-RRRRRRRR.CCCCCCCC", where the C are a check of the R. Only names of this form, of
// the user's own files ten minutes old, are removed as left behind by a killed save.
std::string TemporaryFileName(std::string_view random);

// A text file opened for reading one line at a time. A line ends at LF; a CR is never part of
// a line's text, so CR LF ends a line as LF does and a lone CR is dropped. Opening or reading
// failures throw InOutError with the system's error number; a file larger than kMaxFileSize
// throws FileTooLarge, a regular file before anything is read.
class TextFileReader {
 public:
  explicit TextFileReader(const std::string& path);
  // The lines of bytes already read (standard input, a pipe).
  static TextFileReader OfText(std::string bytes);
  TextFileReader(TextFileReader&& other) noexcept;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next line, without its end; past the end of the file, the empty text.
  std::string ReadLine();

 private:
  bool Fill();  // false at the end of the file

  TextFileReader() = default;

  std::string path_;
  int fd_ = -1;
  std::size_t total_ = 0;  // bytes read so far
  std::string buffer_;
  std::size_t pos_ = 0, len_ = 0;
  bool atEnd_ = false;
};

}  // namespace tarvelo
