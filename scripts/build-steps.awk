# The step seconds of a build by kind, from its .ninja_log (one build: the
# last entry of each output counts). Used by build-cost.sh; also on its own:
#   awk -f scripts/build-steps.awk build/.ninja_log
NR > 1 && !/^#/ { ms[$4] = $2 - $1 }
END {
  for (o in ms) {
    k = "other steps"
    if (o ~ /mocs_compilation\.cpp\.o$/) k = "moc translation units"
    else if (o ~ /\/unity\/.*\.cpp\.o$/) k = "unity batches"
    else if (o ~ /_autogen\/timestamp$/ || o ~ /_autogen/) k = "autogen (moc, rcc runs)"
    else if (o ~ /\.o$/) k = "other compiles (single files, tests' own)"
    else if (o ~ /\.a$/) k = "static library archives"
    else if (o ~ /(_tests|\/orvo|\/bench_[a-z_]+|\.so)$/) k = "links"
    s[k] += ms[o]; n[k]++; total += ms[o]
  }
  for (k in s) printf "  %-42s %7.0f s  %5.1f %%  (%d steps)\n", k, s[k] / 1000, total ? 100 * s[k] / total : 0, n[k]
  printf "  %-42s %7.0f s\n", "all steps", total / 1000
}
