#!/bin/sh
# module_symbols.sh MODULE RESPONSE_FILE DYNAMIC_LIST
# From the module's dynamic symbols: the linker options that pull its undefined
# unversioned symbols (ours: a system or Qt library's carry a version) into the
# program binary, and the list of every symbol the binary is to offer it.
set -eu
nm -D --format=posix "$1" | awk -v rsp="$2.tmp" -v list="$3.tmp" -v listpath="$3" '
  index($1, "@") == 0 {
    if ($2 == "U") print "--undefined=" $1 > rsp
    names[++n] = $1
  }
  END {
    print "--dynamic-list=" listpath > rsp
    print "{" > list
    for (i = 1; i <= n; i++) print "  " names[i] ";" > list
    print "};" > list
  }'
mv "$2.tmp" "$2"
mv "$3.tmp" "$3"
