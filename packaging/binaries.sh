# Sourced: binaries KIND prints the built files of one kind from binaries.txt, one a line.
binaries() {
  awk -v kind="$1" '$1 == kind { print $2 }' "$(dirname "${BASH_SOURCE[0]}")/binaries.txt"
}
