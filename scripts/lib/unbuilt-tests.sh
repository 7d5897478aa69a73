# The tests of a build tree whose programs are not built, for scripts/test.sh. Source this file
# with BUILD set. A GoogleTest or QtTest program not built stands in CTest as one case,
# "<target>_NOT_BUILT"; its cases are named here as its sources declare them, so that a filter
# or a label is matched against every name the tree defines, built or not.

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
    xargs -d '\n' -r grep -zoHE \
        '\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_(TEST_SUITE|TEST_CASE|TYPED_TEST_SUITE)_P)[[:space:]]*\([[:space:]]*[A-Za-z0-9_]+[[:space:]]*,[[:space:]]*[A-Za-z0-9_]+' \
        < "$work/gtest-sources" 2>/dev/null | tr '\n\0' ' \n' > "$work/gtest-macros" || true
    awk -F'\t' -v OFS='\t' '
      FILENAME == ARGV[1] { if ($1 == "GS") { of[$3] = of[$3] SUBSEP $2 }; next }
      {
        file = $0; sub(/:[A-Z_]+[[:space:]]*\(.*/, "", file)
        macro = substr($0, length(file) + 2); kind = macro; sub(/[[:space:]]*\(.*/, "", kind)
        args = macro; sub(/^[^(]*\([[:space:]]*/, "", args); gsub(/[[:space:]]/, "", args)
        split(args, a, ","); first = a[1]; second = a[2]
        if (kind ~ /^INSTANTIATE_/) { prefixes[file SUBSEP second] = prefixes[file SUBSEP second] " " first; next }
        count++; kinds[count] = kind; files[count] = file; suites[count] = first; names[count] = second
      }
      END {
        for (i = 1; i <= count; i++) {
          file = files[i]; suite = suites[i]; kind = kinds[i]; c = names[i]
          p = prefixes[file SUBSEP suite]; np = split(p, ps, " ")
          if (kind == "TEST_P") { if (np == 0) { np = 1; ps[1] = "" } }
          else if (kind == "TYPED_TEST_P") { if (np == 0) continue }
          else { np = 1; ps[1] = "" }
          for (k = 1; k <= np; k++) {
            if (kind == "TEST_P") case_name = (ps[k] == "" ? "" : ps[k] "/") suite "." c "/0"
            else if (kind == "TYPED_TEST") case_name = suite "/0." c
            else if (kind == "TYPED_TEST_P") case_name = ps[k] "/" suite "/0." c
            else case_name = suite "." c
            nt = split(of[file], ts, SUBSEP)
            for (j = 2; j <= nt; j++) print ts[j], case_name
          }
        } }' "$work/programs" "$work/gtest-macros" |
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

# missing_programs ARGS...: "TARGET<tab>TEST" for each test the ctest arguments select whose program,
# one the build tree makes, is not built: a test command that is not there, or the program of the
# unit file a unit file check verifies.
missing_programs() {
  ctest --test-dir "$BUILD" -N -V "$@" 2>&1 | awk -v build="$BUILD/" '
    function built(program) { return substr(program, 1, length(build)) != build || system("test -x \"" program "\"") == 0 }
    /^Could not find executable \// { if (!built($5)) missing = $5; next }
    /^[0-9]+: Test command: .*systemd-analyze"? "verify" "/ {
      unit = $0; sub(/.*"verify" "/, "", unit); sub(/".*/, "", unit)
      program = ""
      while ((getline setting < unit) > 0) if (setting ~ /^ExecStart=/) { program = setting; break }
      close(unit)
      sub(/^ExecStart=[-@:+!]*/, "", program); sub(/ .*/, "", program)
      if (program ~ /^\// && !built(program)) missing = program
      next }
    /^ *Test *#[0-9]+: / {
      if (missing != "") { name = $0; sub(/^ *Test *#[0-9]+: /, "", name); target = missing; sub(/.*\//, "", target); print target "\t" name }
      missing = "" }'
}

# unbuilt_selection ARGS...: the targets to build for the tests the ctest arguments select, one
# a line: programs not built whose declared cases (or label) they select, and tests whose program
# is not built.
unbuilt_selection() {
  local programs
  mapfile -t programs < <(unbuilt_programs)
  {
    if [ ${#programs[@]} -gt 0 ]; then
      # The declared cases as a test tree of their own, where ctest itself applies the arguments.
      local tree target label name
      tree=$(mktemp -d)
      local -A owner=()
      while IFS=$'\t' read -r target label name; do
        owner[$name]=$target
        printf 'add_test([=[%s]=] true)\n' "$name"
        [ "$label" = - ] || printf 'set_tests_properties([=[%s]=] PROPERTIES LABELS %s)\n' "$name" "$label"
      done < <(declared_cases "${programs[@]}") > "$tree/CTestTestfile.cmake"
      while read -r name; do echo "${owner[$name]:-}"; done < <(
        ctest --test-dir "$tree" -N "$@" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
      rm -rf "$tree"
    fi
    missing_programs "$@" | cut -f 1
  } | awk 'NF && !seen[$0]++'
}
