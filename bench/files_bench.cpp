// Loading and saving a large calculation file, each against a reference taken in the same
// iterations: one parse of the same file by the inih library for the load, one plain write of
// the same bytes for the save. The counter "ratio" is our time over the reference's.
//
// The file is 10 MB: the 22 keys of a calculation and 100,000 lines the program does not know.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ini.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CalcFiles.h"
#include "core/Calculate.h"
#include "storage/FileIo.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder of its own with the large file in it, made once for all benchmarks.
struct BenchFiles {
  std::string folder, calcFile, plainFile;
  std::string bytes;

  BenchFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvelo-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    calcFile = folder + "/large.Tvl";
    plainFile = folder + "/plain.Tvl";

    tarvelo::NoWindowOps ops;
    tarvelo::TForm1 form(ops);
    form.FinishCreate();  // start-up without Config.ini
    tarvelo::SaveCalcFile(form.State(), calcFile);
    tarvelo::ReadWholeFile(calcFile, bytes);
    // 100,000 unknown lines of about 100 bytes, half in a section of their own and half
    // among the keys of the calculation.
    std::string unknown = "[Notes]\r\n";
    const std::string filler(80, 'n');
    for (int i = 0; i < 100'000; ++i) {
      if (i == 50'000) unknown += "[Video]\r\n";
      unknown += "Note" + std::to_string(i) + "=" + filler + "\r\n";
    }
    bytes += unknown;
    std::ofstream(calcFile, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  ~BenchFiles() { std::filesystem::remove_all(folder); }
};

const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int CountKeys(void* count, const char*, const char*, const char*) {
  ++*static_cast<long*>(count);
  return 1;
}

void PlainWrite(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_LoadAgainstInih(benchmark::State& bench) {
  const BenchFiles& files = Files();
  tarvelo::NoWindowOps ops;
  tarvelo::TForm1 form(ops);
  form.FinishCreate();  // start-up without Config.ini
  double ours = 0, inih = 0;
  long keys = 0;
  for (auto _ : bench) {
    const auto t0 = Clock::now();
    ini_parse(files.calcFile.c_str(), &CountKeys, &keys);
    const auto t1 = Clock::now();
    tarvelo::LoadCalcFile(form.State(), files.calcFile);
    const auto t2 = Clock::now();
    inih += Seconds(t1 - t0);
    ours += Seconds(t2 - t1);
    bench.SetIterationTime(Seconds(t2 - t1));
  }
  if (keys < 100'000 || form.State().CmBxMaxQuant.Text() != "12")
    bench.SkipWithError("the file was not read");
  bench.counters["inih_ms"] = 1e3 * inih / double(bench.iterations());
  bench.counters["ratio"] = ours / inih;
  bench.SetBytesProcessed(std::int64_t(bench.iterations()) * std::int64_t(files.bytes.size()));
}
BENCHMARK(BM_LoadAgainstInih)->UseManualTime()->Unit(benchmark::kMillisecond);

// The save reads the file, changes its keys in memory and replaces it, flushed to the disk.
// The plain write is the same bytes written once over a file, with and without the flush.
void BM_SaveAgainstPlainWrite(benchmark::State& bench) {
  const BenchFiles& files = Files();
  tarvelo::NoWindowOps ops;
  tarvelo::TForm1 form(ops);
  form.FinishCreate();  // start-up without Config.ini
  double ours = 0, plain = 0, plainSynced = 0;
  for (auto _ : bench) {
    const auto t0 = Clock::now();
    PlainWrite(files.plainFile, files.bytes, false);
    const auto t1 = Clock::now();
    PlainWrite(files.plainFile, files.bytes, true);
    const auto t2 = Clock::now();
    tarvelo::SaveCalcFile(form.State(), files.calcFile);
    const auto t3 = Clock::now();
    plain += Seconds(t1 - t0);
    plainSynced += Seconds(t2 - t1);
    ours += Seconds(t3 - t2);
    bench.SetIterationTime(Seconds(t3 - t2));
  }
  bench.counters["plain_ms"] = 1e3 * plain / double(bench.iterations());
  bench.counters["plain_fsync_ms"] = 1e3 * plainSynced / double(bench.iterations());
  bench.counters["ratio"] = ours / plain;
  bench.counters["ratio_fsync"] = ours / plainSynced;
}
BENCHMARK(BM_SaveAgainstPlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
