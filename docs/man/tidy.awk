# scdoc opens a paragraph (.P) around every heading and block, also where the paragraph holds
# nothing: right after a heading, right before another heading, paragraph or block, and at the
# end of an indented block. Man page checkers warn about each, and formatters skip them but the
# last. This drops them, and moves the one that ends an indented block after the block's end,
# where it still parts the entries of a list. scdoc turns hyphenation off before .TH, which
# turns it on again in groff; it is turned off once more after .TH, so that no value is split.
{ line[NR] = $0 }
END {
  for (i = 1; i < NR; i++)
    if (line[i] == ".P" && line[i + 1] == ".RE") { line[i] = ".RE"; line[i + 1] = ".P" }
  for (i = 1; i <= NR; i++) {
    if (line[i] == ".P" &&
        (i == NR || line[i + 1] ~ /^\.(P|PP|LP|SH|SS|RE|TP|IP)( |$)/ ||
         line[i - 1] ~ /^\.(SH|SS)( |$)/))
      continue
    print line[i]
    if (line[i] ~ /^\.TH /) print ".nh"
  }
}
