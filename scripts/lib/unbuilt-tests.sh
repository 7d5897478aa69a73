# The tests of a build tree whose programs are not built, for scripts/test.sh. Source this file
# with BUILD set. A GoogleTest or QtTest program not built stands in CTest as one case,
# "<target>_NOT_BUILT"; its cases are named here as its sources declare them, so that a filter
# or a label is matched against every name the tree defines, built or not.

UNBUILT_TESTS_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# unbuilt_programs: the targets that make a test program's cases, one a line, for those not built
unbuilt_programs() {
  ctest --test-dir "$BUILD" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \(.*\)_NOT_BUILT$/\1/p'
}

# declared_cases TARGET...: "TARGET<tab>LABEL<tab>NAME" for the stand-in case "TARGET_NOT_BUILT" of
# each of these programs and every case its sources declare (GoogleTest: <target>.<Suite>.<Case>;
# QtTest: <name>.<function>; Qt Quick Test: <name>.<TestCase>::<function>, where the target that
# lists the cases is <name>_cases).
declared_cases() {
  [ $# -gt 0 ] || return 0
  local work
  work=$(mktemp -d)
  # The build rules: the sources of each program, and each case listing's prefix, label, program
  # and Quick test folder.
  awk -v OFS='\t' '
    /^build [^ ]*\.o: CXX_COMPILER__/ && $2 ~ /CMakeFiles\/[^\/]+\.dir\// {
      target = $2; sub(/\.dir\/.*/, "", target); dir = target; sub(/\/?CMakeFiles\/[^\/]*$/, "", dir)
      sub(/.*\//, "", target); print "S", target, (dir == "" ? "." : dir), $4; next }
    / -D PREFIX=[^ ]+ -D LABEL=/ {
      prefix = $0; sub(/.* -D PREFIX=/, "", prefix); sub(/ .*/, "", prefix)
      label = $0; sub(/.* -D LABEL=/, "", label); sub(/ .*/, "", label)
      binary = $0; sub(/.* -D BINARY=/, "", binary); sub(/ .*/, "", binary); sub(/.*\//, "", binary)
      input = $0; sub(/.* -D INPUT=/, "", input); sub(/ .*/, "", input); if (input == "-D") input = ""
      print "Q", prefix, label, binary, (input == "" ? "-" : input) }' "$BUILD/build.ninja" 2>/dev/null > "$work/rules"
  # Per wanted program: Q TARGET LABEL PREFIX FOLDER, QS TARGET SOURCE, G TARGET DIR, GS TARGET SOURCE.
  awk -F'\t' -v OFS='\t' -v wanted=" $* " -v build="$BUILD" '
    $1 == "Q" && index(wanted, " " $2 "_cases ") { qt[$2 "_cases"] = $3 OFS $2 OFS $5; binary[$2 "_cases"] = $4 }
    $1 == "S" { sources[$2] = sources[$2] "\n" $4; dir[$2] = $3 }
    END {
      n = split(substr(wanted, 2), targets, " ")
      for (i = 1; i <= n; i++) {
        t = targets[i]; if (t == "") continue
        if (t in qt) {
          print "Q", t, qt[t]; list = sources[binary[t]]; kind = "QS"
          print "QA", t, build "/" dir[binary[t]] "/CMakeFiles/" binary[t] "_autogen.dir/AutogenInfo.json" }
        else { print "G", t, (t in dir ? dir[t] : "."); list = sources[t]; kind = "GS" }
        m = split(list, files, "\n")
        for (j = 1; j <= m; j++) if (files[j] != "") print kind, t, files[j]
      } }' "$work/rules" > "$work/programs"
  # GoogleTest programs: the label their discovery gives every case, read from their include files.
  local type target rest label prefix folder
  local -A labels=()
  awk -F'\t' -v build="$BUILD" '$1 == "G" { print build "/" $3 "/" $2 "[1]_include.cmake" }' "$work/programs" |
    existing_files | xargs -d '\n' -r grep -H 'TEST_PROPERTIES \[==\[LABELS;' 2>/dev/null |
    sed -n 's|^.*/\([^/]*\)\[1\]_include\.cmake:.*TEST_PROPERTIES \[==\[LABELS;\([^;]*\);.*|\1\t\2|p' > "$work/labels" || true
  while IFS=$'\t' read -r target label; do labels[$target]=$label; done < "$work/labels"
  while IFS=$'\t' read -r type target rest; do
    case $type in
      G) labels[$target]=${labels[$target]:--}
         printf '%s\t%s\t%s_NOT_BUILT\n' "$target" "${labels[$target]}" "$target" ;;
      Q) IFS=$'\t' read -r label prefix folder <<<"$rest"
         labels[$target]=$label
         printf '%s\t%s\t%s_NOT_BUILT\n' "$target" "$label" "$target"
         [ "$folder" = - ] || quick_cases "$folder" | sed "s/^/$target\t$label\t$prefix./" ;;
    esac
  done < "$work/programs"
  # Their cases, each source read once.
  awk -F'\t' '$1 == "GS" { print $3 }' "$work/programs" | sort -u | existing_files > "$work/gtest-sources"
  if [ -s "$work/gtest-sources" ]; then
    xargs -d '\n' -r perl "$UNBUILT_TESTS_LIB/gtest-cases.pl" < "$work/gtest-sources" > "$work/gtest-cases" || true
    awk -F'\t' -v OFS='\t' '
      FILENAME == ARGV[1] { if ($1 == "GS") of[$3] = of[$3] SUBSEP $2; next }
      { nt = split(of[$1], ts, SUBSEP); for (j = 2; j <= nt; j++) print ts[j], $2 }' "$work/programs" "$work/gtest-cases" |
      while IFS=$'\t' read -r target rest; do printf '%s\t%s\t%s.%s\n' "$target" "${labels[$target]}" "$target" "$rest"; done
  fi
  # QtTest programs: the private slots of their test classes, declared in their sources or in the
  # headers their SOURCES name (those moc reads, listed in the program's AutogenInfo.json).
  local info
  awk -F'\t' '$1 == "QA" { print $2 "\t" $3 }' "$work/programs" | while IFS=$'\t' read -r target info; do
    [ -f "$info" ] || continue
    awk '/"HEADERS"/ { on = 1 }
         on { line = $0; opened = gsub(/\[/, "[", line); closed = gsub(/\]/, "]", line); depth += opened - closed
              if (match($0, /"[^"]*\.(h|hh|hpp|hxx)"/)) print substr($0, RSTART + 1, RLENGTH - 2)
              if (opened + closed > 0 && depth <= 0) exit }' "$info" | sed "s/^/QS\t$target\t/"
  done >> "$work/programs"
  awk -F'\t' '$1 == "QS" { print $3 }' "$work/programs" | sort -u | existing_files > "$work/qt-sources"
  if [ -s "$work/qt-sources" ]; then
    xargs -d '\n' -r awk -v OFS='\t' '
      FNR == 1 { slots = 0; depth = 0 }
      { line = $0; gsub(/"([^"\\]|\\.)*"/, "\"\"", line); gsub(/'"'"'([^'"'"'\\]|\\.)'"'"'/, "0", line); sub(/\/\/.*/, "", line) }
      slots && depth == slotdepth && line ~ /^[ \t]*(public|protected|private|signals|Q_SIGNALS)[ \t]*(slots|Q_SLOTS)?[ \t]*:/ { slots = 0 }
      slots && depth == slotdepth && match(line, /^[ \t]*void[ \t]+[A-Za-z0-9_]+[ \t]*\([ \t]*\)/) {
        name = substr(line, RSTART, RLENGTH); sub(/^[ \t]*void[ \t]+/, "", name); sub(/[ \t]*\(.*/, "", name)
        if (name !~ /^(initTestCase|cleanupTestCase|init|cleanup)$/ && name !~ /_data$/) print FILENAME, name }
      line ~ /^[ \t]*private[ \t]+(slots|Q_SLOTS)[ \t]*:/ { slots = 1; slotdepth = depth }
      { opened = gsub(/\{/, "{", line); closed = gsub(/\}/, "}", line); depth += opened - closed
        if (slots && depth < slotdepth) slots = 0 }' < "$work/qt-sources" > "$work/qt-functions" || true
    awk -F'\t' -v OFS='\t' '
      FILENAME == ARGV[1] { if ($1 == "Q") { label[$2] = $3; prefix[$2] = $4 } else if ($1 == "QS") of[$3] = of[$3] SUBSEP $2; next }
      { nt = split(of[$1], ts, SUBSEP); for (j = 2; j <= nt; j++) print ts[j], label[ts[j]], prefix[ts[j]] "." $2 }' \
      "$work/programs" "$work/qt-functions"
  fi
  rm -rf "$work"
}

existing_files() { local file; while IFS= read -r file; do [ ! -f "$file" ] || printf '%s\n' "$file"; done; }

quick_cases() {  # quick_cases FOLDER: <TestCase>::<function> of the tst_*.qml files below the folder
  find "$1" -name 'tst_*.qml' 2>/dev/null | sort | xargs -d '\n' -r awk '
    FNR == 1 { name = "" }
    /TestCase[ \t]*\{/ { want = 1 }
    want && match($0, /name:[ \t]*"[^"]*"/) { name = substr($0, RSTART, RLENGTH); sub(/^name:[ \t]*"/, "", name); sub(/"$/, "", name); want = 0 }
    match($0, /function[ \t]+test_[A-Za-z0-9_]*[ \t]*\(/) {
      f = substr($0, RSTART, RLENGTH); sub(/^function[ \t]+/, "", f); sub(/[ \t]*\($/, "", f)
      if (f !~ /_data$/) print name "::" f }'
}

# test_programs: every target that makes a test program's cases, built or not (GoogleTest
# programs, and the case listings "<name>_cases" of QtTest programs and Qt Quick tests)
test_programs() {
  {
    find "$BUILD" -name '*\[1\]_include.cmake' -printf '%f\n' 2>/dev/null | sed 's/\[1\]_include\.cmake$//'
    sed -n 's/.* -D PREFIX=\([^ ]*\) -D LABEL=.*/\1_cases/p' "$BUILD/build.ninja" 2>/dev/null
  } | sort -u
}

# declared_selection TARGET... -- ARGS...: "TARGET<tab>NAME" for each case these programs' sources
# declare that the ctest arguments select (ctest applies them to a test tree of those names)
declared_selection() {
  local programs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do programs+=("$1"); shift; done
  shift
  [ ${#programs[@]} -gt 0 ] || return 0
  local tree target label name
  tree=$(mktemp -d)
  local -A owner=()
  while IFS=$'\t' read -r target label name; do
    owner[$name]=$target
    printf 'add_test([=[%s]=] true)\n' "$name"
    [ "$label" = - ] || printf 'set_tests_properties([=[%s]=] PROPERTIES LABELS %s)\n' "$name" "$label"
  done < <(declared_cases "${programs[@]}") > "$tree/CTestTestfile.cmake"
  while read -r name; do printf '%s\t%s\n' "${owner[$name]:-}" "$name"; done < <(
    ctest --test-dir "$tree" -N "$@" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
  rm -rf "$tree"
}

# test_commands_programs all|missing ARGS...: "TARGET<tab>TEST" for each test the ctest arguments
# select and the programs of the build tree it runs, or may run (all: every path of the build tree
# its command names, for the caller to match against the tree's targets), or only those not built
# (missing: its test command, or the program of the unit file a unit file check verifies)
test_commands_programs() {
  local mode=$1; shift
  ctest --test-dir "$BUILD" -N -V "$@" 2>&1 | awk -v build="$BUILD/" -v mode="$mode" '
    function built(program) { return system("test -x \"" program "\"") == 0 }
    function wanted(program) {
      if (substr(program, 1, length(build)) != build) return
      if (mode == "all" || !built(program)) { sub(/.*\//, "", program); programs[program] = 1 } }
    /^Could not find executable \// { wanted($5); next }
    /^[0-9]+: Test command: / {
      line = $0; sub(/^[0-9]+: Test command: /, "", line)
      n = mode == "all" ? split(line, words, /"/) : 0  # quoted words at even places, the unquoted between
      for (i = 1; i <= n; i++) {
        if (i % 2 == 0) { wanted(words[i]); continue }
        m = split(words[i], plain, " "); for (j = 1; j <= m; j++) if (plain[j] ~ /^\//) wanted(plain[j]) }
      if (line ~ /systemd-analyze"? "verify" "/) {
        unit = line; sub(/.*"verify" "/, "", unit); sub(/".*/, "", unit)
        program = ""
        while ((getline setting < unit) > 0) if (setting ~ /^ExecStart=/) { program = setting; break }
        close(unit)
        sub(/^ExecStart=[-@:+!]*/, "", program); sub(/ .*/, "", program)
        if (program ~ /^\//) wanted(program) }
      next }
    /^ *Test *#[0-9]+: / {
      name = $0; sub(/^ *Test *#[0-9]+: /, "", name)
      for (program in programs) print program "\t" name
      delete programs }'
}

# unbuilt_selection ARGS...: the targets to build for the tests the ctest arguments select, one
# a line: programs not built whose declared cases (or label) they select, and tests whose program
# is not built.
unbuilt_selection() {
  local programs
  mapfile -t programs < <(unbuilt_programs)
  {
    declared_selection "${programs[@]}" -- "$@" | cut -f 1
    test_commands_programs missing "$@" | cut -f 1
  } | awk 'NF && !seen[$0]++'
}

# selection_targets ARGS...: the targets that make what the tests the ctest arguments select run,
# built or not: the programs whose declared cases they select (so that a case added since the last
# build counts) and the programs of the build tree their commands run
selection_targets() {
  local programs
  mapfile -t programs < <(test_programs)
  {
    declared_selection "${programs[@]}" -- "$@" | cut -f 1
    test_commands_programs all "$@" | cut -f 1
  } | awk 'FILENAME == ARGV[1] { known[$1] = 1; next } NF && ($0 in known) && !seen[$0]++' \
        <(ninja -C "$BUILD" -t targets all 2>/dev/null | sed -n 's/^\([^/:]*\): .*/\1/p') -
}

# list_tests ARGS...: ctest's listing of the tests the arguments select, where a program not built
# stands for the cases its sources declare, each named with the target that builds it
list_tests() {
  local programs built
  mapfile -t programs < <(unbuilt_programs)
  built=$(ctest --test-dir "$BUILD" -N "$@" 2>&1 | awk -F'\t' '
    FILENAME == ARGV[1] { missing[$2] = missing[$2] (missing[$2] == "" ? "" : " ") $1; next }
    /^Could not find executable |^Looked in the following places:$/ { searching = 1; next }
    /^ *Test *#[0-9]+: / {
      searching = 0; if ($0 ~ /_NOT_BUILT$/) next
      name = $0; sub(/^ *Test *#[0-9]+: /, "", name)
      if (name in missing) { print $0 "   [" missing[name] ", not built]"; next } }
    searching || /^Total Tests: / { next }
    { print }' <(test_commands_programs missing "$@") -)
  printf '%s\n' "$built" | sed '/^$/d'
  local count declared
  count=$(grep -c '^ *Test *#[0-9]*: ' <<<"$built" || true)
  declared=$(declared_selection "${programs[@]}" -- "$@" | awk -F'\t' '$2 !~ /_NOT_BUILT$/ { printf "  %s   [%s]\n", $2, $1 }')
  if [ -n "$declared" ]; then
    echo "Not built: the cases their sources declare (bash scripts/build.sh TARGET builds the program in brackets):"
    printf '%s\n' "$declared"
    echo
    echo "Total Tests: $((count + $(wc -l <<<"$declared"))) ($(wc -l <<<"$declared") declared by programs not built)"
  else
    echo
    echo "Total Tests: $count"
  fi
}
