# The first URI of a deb822 .sources file whose entry lists the suite `want` (awk -v want=...).
BEGIN { RS = "" }
{
  uri = ""; ok = 0
  n = split($0, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (lines[i] ~ /^URIs:/) { split(lines[i], w, /[ \t]+/); uri = w[2] }
    if (lines[i] ~ /^Suites:/) {
      m = split(lines[i], w, /[ \t]+/)
      for (j = 2; j <= m; j++) if (w[j] == want) ok = 1
    }
  }
  if (ok && uri != "") { print uri; exit }
}
