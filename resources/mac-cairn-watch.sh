#!/bin/bash
# mac-cairn-watch.sh: audits the places where a Mac keeps records of what its user did.
#
#   mac-cairn-watch.sh [-json] [-v] [-deep] [-search term,term,...]
#
# It only reads. Databases are opened read-only and without locks; one that has unsaved changes
# beside it is copied, with those changes, into a private temporary folder that is removed on exit.
# Runs under the bash 3.2 macOS ships as well as under GNU bash with GNU tools.

export LC_ALL=C
umask 077
shopt -u patsub_replacement 2>/dev/null
set -f # no globbing on expansions; turned on only where a folder is listed

JSON=0 VERBOSE=0 DEEP=0 SEARCH=0 TERMS=""
while [ $# -gt 0 ]; do
    case "$1" in
        -json) JSON=1 ;;
        -v) VERBOSE=1 ;;
        -deep) DEEP=1 ;;
        -search)
            SEARCH=1
            if [ $# -gt 1 ]; then TERMS="$2"; shift; fi
            ;;
    esac
    shift
done

H="${HOME:-}"
if [ -z "$H" ] || [ ! -d "$H" ]; then H="$(cd ~ 2>/dev/null && pwd)"; fi
LIB="$H/Library"
SUP="$LIB/Application Support"
SQLITE=/usr/bin/sqlite3
[ -x "$SQLITE" ] || SQLITE="$(command -v sqlite3 2>/dev/null)"

# The private temporary folder is made when a database first needs copying.
TMP=""
private_dir() {
    [ -n "$TMP" ] && return 0
    TMP="$(mktemp -d "${TMPDIR:-/tmp}/cairn-watch.XXXXXXXX" 2>/dev/null)" || TMP=""
    [ -n "$TMP" ]
}
cleanup() { [ -n "$TMP" ] && rm -rf "$TMP"; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# ---------------------------------------------------------------------------------------------
# Tool flavours: BSD (macOS) or GNU.

# Each is asked once, when first needed: starting a program costs more than most of the audit's reads.
STAT_GNU="" DATE_GNU=""
stat_flavour() { [ -n "$STAT_GNU" ] || if stat -c %Y / >/dev/null 2>&1; then STAT_GNU=1; else STAT_GNU=0; fi; }
date_flavour() { [ -n "$DATE_GNU" ] || if date -u -d @0 +%Y >/dev/null 2>&1; then DATE_GNU=1; else DATE_GNU=0; fi; }
XATTR_TOOL=none
if [ -x /usr/bin/xattr ]; then XATTR_TOOL=xattr
elif command -v getfattr >/dev/null 2>&1; then XATTR_TOOL=getfattr; fi
# The shell knows the system it was built for; uname is asked only for the first record.
case "$OSTYPE" in darwin*) XATTR_PREFIX="" ;; *) XATTR_PREFIX="user." ;; esac
WHEREFROMS="com.apple.metadata:kMDItemWhereFroms"

mtime() { # seconds since 1970 of a path, without following a link
    stat_flavour
    if [ "$STAT_GNU" = 1 ]; then stat -c %Y -- "$1" 2>/dev/null; else stat -f %m -- "$1" 2>/dev/null; fi
}
day_of() { # YYYY-MM-DD of seconds since 1970, in local time
    date_flavour
    if [ "$DATE_GNU" = 1 ]; then date -d "@$1" +%Y-%m-%d 2>/dev/null; else date -r "$1" +%Y-%m-%d 2>/dev/null; fi
}
file_day() { local s; s="$(mtime "$1")"; [ -n "$s" ] && day_of "$s"; }
lower() { printf '%s' "$1" | tr '[:upper:]' '[:lower:]'; }
# Sets DAYS: the local YYYY-MM-DD of each path given, in one stat call; next_day takes them in turn.
# The quiet pass gathers the paths, to be read with the other measures ahead.
days_of() {
    local IFS=$'\n' out f m=0
    DAYS=""
    [ $# -gt 0 ] || return 0
    if [ "$COLLECT" = 1 ]; then
        for f in "$@"; do want WANT_DAYS "$f"; done
        return 0
    fi
    for f in "$@"; do get DAY_CACHE "$f" || break; DAYS="$DAYS$FOUND"$'\n'; m=$((m + 1)); done
    [ "$m" = "$#" ] && return 0
    DAYS="" m=0
    stat_flavour
    if [ "$STAT_GNU" = 1 ]; then out=$(stat -c %y -- "$@" 2>/dev/null)
    else out=$(stat -f %Sm -t %Y-%m-%d -- "$@" 2>/dev/null); fi
    for f in $out; do m=$((m + 1)); DAYS="$DAYS${f:0:10}"$'\n'; done
    [ "$m" = "$#" ] && return 0
    # One could not be read: each on its own, so that days stay beside their paths.
    DAYS=""
    for f in "$@"; do DAYS="$DAYS$(file_day "$f")"$'\n'; done
}
next_day() { DAY="${DAYS%%$'\n'*}"; DAYS="${DAYS#*$'\n'}"; }

# ---------------------------------------------------------------------------------------------
# Output: one JSON object per line with -json, readable text without.

NEED_FDA=0
NL=$'\n' TAB=$'\t'
# While COLLECT is 1 the sections only gather the places they will measure; nothing is printed.
COLLECT=0
# The sed script that writes a text as a JSON string body in one pass: the text is taken whole
# (line breaks included), then backslash, quote and every control character are escaped.
ESC_SED=':a
$!N
$!ba
s/\\/\\\\/g
s/"/\\"/g
s/\n/\\n/g'
code=1
while [ "$code" -le 127 ]; do
    case "$code" in 10) code=11; continue ;; 32) code=127; continue ;; esac
    printf -v oct '%03o' "$code"; printf -v hex '%04x' "$code"; printf -v c "\\$oct"
    case "$code" in 9) hex=t ;; 13) hex=r ;; *) hex="u$hex" ;; esac
    ESC_SED="$ESC_SED
s/$c/\\\\$hex/g"
    code=$((code + 1))
done
unset code oct hex c
# esc TEXT: sets ESC to the JSON string body of a TEXT that needs escaping, in one sed run linear
# in its length. (rec writes most texts as they are, without a process.) The "." keeps a final
# line break.
esc() { ESC=$(printf '%s.' "$1" | sed -e "$ESC_SED"); ESC="${ESC%.}"; }
# rec TYPE key value key value ...: one record; empty values are left out.
rec() {
    [ "$COLLECT" = 1 ] && return 0
    local line="{\"t\":\"$1\""
    shift
    while [ $# -ge 2 ]; do
        case "$2" in
            "") ;;
            *\\* | *\"* | *[$'\001'-$'\037']* | *$'\177'*) esc "$2"; line="$line,\"$1\":\"$ESC\"" ;;
            *) line="$line,\"$1\":\"$2\"" ;;
        esac
        shift 2
    done
    printf '%s}\n' "$line"
}
meta() {
    if [ "$JSON" = 1 ]; then rec meta date "$1" macos "$2" user "$3"
    else printf 'Mac cairn watch  %s  macOS %s  %s\n' "$1" "$2" "$3"; fi
}
section() {
    [ "$COLLECT" = 1 ] && return 0
    if [ "$JSON" = 1 ]; then rec section title "$1"; else printf '\n== %s ==\n' "$1"; fi
}
about() { # text [url]
    [ "$COLLECT" = 1 ] && return 0
    if [ "$JSON" = 1 ]; then rec about text "$1" url "${2:-}"; else printf '   %s %s\n' "$1" "${2:-}"; fi
}
row() { # label value status
    [ "$COLLECT" = 1 ] && return 0
    [ "$3" = blocked ] && NEED_FDA=1
    if [ "$JSON" = 1 ]; then rec row label "$1" value "$2" status "$3"
    else printf ' %-8s %s: %s\n' "[$3]" "$1" "$2"; fi
}
loc() { # path [folder]
    [ "$COLLECT" = 1 ] && return 0
    if [ "$JSON" = 1 ]; then rec loc path "$1" dir "${2:-}"; else printf '          %s\n' "$1"; fi
}
item() { # count text [path]
    [ "$COLLECT" = 1 ] && return 0
    if [ "$JSON" = 1 ]; then rec item count "$1" text "$2" path "${3:-}"
    else printf '          %s  %s %s\n' "$1" "$2" "${3:-}"; fi
}
note() { [ "$COLLECT" = 1 ] && return 0; if [ "$JSON" = 1 ]; then rec note text "$1"; else printf '   note: %s\n' "$1"; fi; }
flag() { [ "$COLLECT" = 1 ] && return 0; if [ "$JSON" = 1 ]; then rec flag text "$1"; else printf '   ! %s\n' "$1"; fi; }
finish() {
    local need=false
    [ "$NEED_FDA" = 1 ] && need=true
    if [ "$JSON" = 1 ]; then printf '{"t":"done","needFullDiskAccess":%s}\n' "$need"
    elif [ "$need" = true ]; then printf '\nSome places were blocked by macOS: give Full Disk Access and run again.\n'; fi
}

# ---------------------------------------------------------------------------------------------
# Reading places.

exists() { [ -e "$1" ] || [ -L "$1" ]; }
# A pipe, a device file or a socket (or a link to one) where a file is expected: reading it would
# block or never end, so it is never read. (A place macOS refuses to describe is none of these:
# it is tried, and reported as blocked.)
is_special() { [ -p "$1" ] || [ -c "$1" ] || [ -b "$1" ] || [ -S "$1" ]; }
# The bytes of a regular file, at most READ_LIMIT of them; nothing from anything else.
READ_LIMIT=67108864
bounded() { [ -f "$1" ] && head -c "$READ_LIMIT" -- "$1" 2>/dev/null; }
# slurp FILE: sets TEXT to the whole of a small regular file, read by the shell itself. Fails, with
# TEXT empty, for anything else (not a regular file, unreadable, NUL bytes inside, more than
# SLURP_LIMIT bytes): the caller then reads it through `bounded` and the tools. The limit keeps
# the shell's text work, which grows faster than the text, below a millisecond or two.
SLURP_LIMIT=32768
slurp() {
    local opened=0 status=0
    TEXT=""
    [ -f "$1" ] || return 1
    { opened=1; IFS= read -r -d '' -n "$SLURP_LIMIT" TEXT; status=$?; } 2>/dev/null <"$1"
    # read stops early, and succeeds, only at a NUL byte or at the limit.
    [ "$opened" = 1 ] && [ "$status" != 0 ] && return 0
    TEXT=""
    return 1
}
# Counts in TEXT, set N: its lines that hold something (grep -c .) and the places holding a fixed text.
filled_lines() { count_lines "$TEXT"; }
lines_holding() { # text
    local l IFS="$NL"
    N=0
    for l in $TEXT; do case "$l" in *"$1"*) N=$((N + 1)) ;; esac; done
}
occurrences() { # text
    local rest="${TEXT//"$1"/}"
    N=$(((${#TEXT} - ${#rest}) / ${#1}))
}
# Sets N: the line feeds of a small file (wc -l), by the shell when slurp can take it.
line_feeds() {
    local line
    N=0
    if slurp "$1"; then
        while IFS= read -r line; do N=$((N + 1)); done <"$1"
    else
        N=$(bounded "$1" | wc -l); N=${N//[!0-9]/}
    fi
}
# A place that exists can still refuse to be read (macOS privacy protection): try it.
# Files are opened (a builtin, no process); folders are listed.
readable() {
    if [ -d "$1" ]; then
        get OK_DIRS "$1" && return 0
        ls -A "$1" >/dev/null 2>&1
    elif is_special "$1"; then return 1
    else { : <"$1"; } 2>/dev/null; fi
}
kb_of() { # sets KB: allocated size in KiB, summed over the given paths (du, as Finder counts it)
    local p k
    KB=0
    for p in "$@"; do
        exists "$p" || continue
        if get KB_CACHE "$p"; then k="$FOUND"
        else k=$(du -sk "$p" 2>/dev/null); k=${k%%[!0-9]*}; fi
        KB=$((KB + ${k:-0}))
    done
}
human() { # sets HUMAN: KiB as 12.3M / 512K / 1.2G (one decimal below 100 of a unit)
    local kb="${1:-0}" u tenths
    for u in K M G T P; do
        if [ "$kb" -lt 1024 ] || [ "$u" = P ]; then HUMAN="$kb$u"; return; fi
        tenths=$((kb * 10 / 1024))
        if [ "$tenths" -lt 10240 ]; then
            case "$u" in K) u=M ;; M) u=G ;; G) u=T ;; T) u=P ;; esac
            if [ "$tenths" -ge 1000 ] || [ $((tenths % 10)) = 0 ]; then HUMAN="$((tenths / 10))$u"
            else HUMAN="$((tenths / 10)).$((tenths % 10))$u"; fi
            return
        fi
        kb=$((kb / 1024))
    done
}
size_of() { kb_of "$@"; human "$KB"; VALUE="$HUMAN"; } # sets VALUE
files_in() {
    local n
    if get FILES_CACHE "$1"; then N="$FOUND"; return; fi
    n=$(find "$1" -type f 2>/dev/null | wc -l); N=${n//[!0-9]/}
}
entries_in() { # sets N: the entries of a folder, hidden ones included
    local e
    N=0
    set +f
    for e in "$1"/* "$1"/.[!.]* "$1"/..?*; do exists "$e" && N=$((N + 1)); done
    set -f
}
plural() { # sets PL: "1 thing" or "N things"; COUNTED keeps the number
    COUNTED="$1"
    if [ "$1" = 1 ]; then PL="1 $2"; else PL="$1 $3"; fi
}
row_counted() { plural "$2" "$3" "$4"; row "$1" "$PL" "$5"; } # label count singular plural status
# Value functions set VALUE: the size, then ", N things" when a count is given.
sized() { # path count singular plural
    size_of "$1"
    plural "$2" "$3" "$4"
    VALUE="$VALUE, $PL"
}

# Measuring ahead: starting a program costs far more than its work here, so the places of the whole
# audit are gathered first (a quiet pass over the sections) and measured together, the tools side
# by side: one du for all sizes, one find for all file counts, one stat for the later items' days,
# one ls for all folders, one sqlite3 for all counts. A place missed here is measured alone.
WANT_SQL="" OPENED=""
WANT_SIZE="$NL" WANT_FILES="$NL" WANT_DIRS="$NL" WANT_DAYS="$NL"
# Maps from texts to values (KB_CACHE, FILES_CACHE, SQL_CACHE, DAY_CACHE, OK_DIRS, and what each
# WANT_ list holds): arrays of lines "<newline>KEY<tab>VALUE", one element per length of key, so that a
# lookup searches a few lines rather than all. (bash 3.2 has no associative arrays; searching a
# long text costs more than the rest of a lookup.)
put() { # map key value
    eval "$1[${#2}]=\"\${$1[${#2}]}\$NL\$2\$TAB\$3\""
}
get() { # map key: sets FOUND to the key's value
    local bucket before
    eval "bucket=\${$1[${#2}]}"
    before="${bucket%%"$NL$2$TAB"*}"
    [ "$before" != "$bucket" ] || return 1
    FOUND="${bucket:${#before}+${#2}+2}"
    FOUND="${FOUND%%"$NL"*}"
}
want() { # list-name path: remembers an existing path once
    exists "$2" || return 0
    get "$1_SEEN" "$2" && return 0
    put "$1_SEEN" "$2" 1
    eval "$1=\"\${$1}\$2\$NL\""
}
# want_sql database count-query [day-query]: the queries join the batched run, unless the
# database has unsaved changes beside it (then it is copied and read alone) or a name the batch
# can't quote.
want_sql() {
    case "$1" in *'"'* | *\\* | *"$TAB"*) return 0 ;; esac
    [ -s "$1-wal" ] || [ -s "$1-journal" ] || WANT_SQL="$WANT_SQL$1$TAB$2${3:+ $3}$NL"
}
# Splits a list into layers in which no path lies inside another, so that du and find see each
# path as a whole (given nested paths, they count the shared part only once). Sets LAYER_0...
# A path's layer is the number of its ancestors in the list. Only paths with something of the list
# inside them can be such ancestors: found with one search of the list per path, they are few.
layers() { # list
    local list="$1" p e depth rest parents="" IFS="$NL"
    LAYERS=1 LAYER_0="$list"
    for p in $list; do
        case "$list" in *"$NL$p/"*) parents="$parents$p$NL" ;; esac
    done
    [ -n "$parents" ] || return 0
    LAYER_0="$NL"
    rest="${list#"$NL"}"
    while [ -n "$rest" ]; do
        p="${rest%%"$NL"*}"; rest="${rest#*"$NL"}"
        depth=0
        for e in $parents; do
            case "$p" in "$e"/*) depth=$((depth + 1)) ;; esac
        done
        while [ "$LAYERS" -le "$depth" ]; do eval "LAYER_$LAYERS=\"\$NL\""; LAYERS=$((LAYERS + 1)); done
        eval "LAYER_$depth=\"\${LAYER_$depth}\$p\$NL\""
    done
}
each_layer() { # list function: calls the function with each layer of the list
    layers "$1"
    layers_from 0 "$2"
}
layers_from() { # first-layer function: calls the function with each layer from the first given
    local i="$1" list
    while [ "$i" -lt "$LAYERS" ]; do
        eval "list=\${LAYER_$i}"
        i=$((i + 1))
        [ "$list" = "$NL" ] || "$2" "$list"
    done
}
# Prints "KiB<tab>path" for each path of a layer.
sizes_of_layer() {
    local IFS="$NL"
    du -sk $1 2>/dev/null
}
put_sizes() { # du's lines
    local line IFS="$NL"
    for line in $1; do put KB_CACHE "${line#*"$TAB"}" "${line%%"$TAB"*}"; done
}
# Prints "folder<tab>files" for each folder of a layer. find walks the folders in the order given.
files_of_layer() {
    local IFS="$NL"
    find $1 -type f 2>/dev/null | CAIRN_ROOTS="$1" awk '
        BEGIN { n = split(ENVIRON["CAIRN_ROOTS"], r, "\n"); k = 1; while (k <= n && r[k] == "") k++ }
        { while (k <= n && index($0, r[k] "/") != 1) { k++; while (k <= n && r[k] == "") k++ } if (k <= n) c[k]++ }
        END { for (i = 1; i <= n; i++) if (r[i] != "") print r[i] "\t" c[i] + 0 }'
}
# Prints "path<tab>day" for each path whose day is wanted.
days_lines() {
    local p IFS="$NL"
    [ "$WANT_DAYS" != "$NL" ] || return 0
    set -- $WANT_DAYS
    days_of "$@"
    for p in "$@"; do next_day; printf '%s\t%s\n' "$p" "$DAY"; done
}
# One listing for all folders: "@@dirs" when every one could be listed. Should one of them refuse,
# each is tried on its own later.
dirs_listed() {
    local IFS="$NL"
    [ "$WANT_DIRS" != "$NL" ] && ls -f $WANT_DIRS >/dev/null 2>&1 && echo @@dirs
}
# All count queries of all databases in one sqlite3 run. Each database is opened read-only; the
# results are kept only where the run shows the right database open, else the place asks alone.
# start_sql starts the run, which answers on descriptor 6; read_sql takes its answers.
start_sql() {
    local line db q last="" script="" i=0 IFS="$NL"
    SQL_RUN=0
    [ -n "$WANT_SQL" ] && [ -n "$SQLITE" ] || return 0
    for line in $WANT_SQL; do
        db="${line%%"$TAB"*}" q="${line#*"$TAB"}"
        if [ "$db" != "$last" ]; then
            last="$db"
            sqlite_uri "$db"
            script="$script.print @@open$NL.open --readonly \"$URI?immutable=1\"$NL"
            script="${script}SELECT '@@db|' || file FROM pragma_database_list WHERE name='main';$NL"
        fi
        script="$script.print @@q $i$NL$q$NL"
        eval "SQL_KEY_$i=\"\$db \$q\""
        i=$((i + 1))
    done
    script="$script.print @@end$NL"
    exec 6< <(printf '%s' "$script" | "$SQLITE" -init /dev/null -batch -noheader -list 2>/dev/null)
    SQL_RUN=1
}
read_sql() {
    local line db last="" out="" cur="" key="" val="" ok=0 i IFS="$NL"
    [ "$SQL_RUN" = 1 ] || return 0
    IFS= read -r -d '' out <&6
    exec 6<&-
    SQL_RUN=0
    for line in $WANT_SQL; do
        db="${line%%"$TAB"*}"
        [ "$db" != "$last" ] || continue
        last="$db"
        OPENED="${OPENED}$db$NL"
    done
    i=-1
    for line in $out; do
        case "$line" in
            @@open | @@q\ * | @@end)
                if [ -n "$cur" ] && [ "$ok" = 1 ]; then put SQL_CACHE "$key" "$val"; fi
                cur="" val=""
                case "$line" in
                    @@open) i=$((i + 1)); ok=0; db="${OPENED%%"$NL"*}"; OPENED="${OPENED#*"$NL"}" ;;
                    @@q\ *) cur="${line#@@q }"; eval "key=\${SQL_KEY_$cur}" ;;
                esac ;;
            "@@db|$db") ok=1 ;;
            *) [ -n "$cur" ] && val="$val$line"$'\037' ;;
        esac
    done
}
PHOTOS=""
measure_ahead() {
    local out="" line map=SIZES d IFS="$NL"
    # du sizes the first layer of places here. The rest runs beside it, in one job whose few lines
    # are read at the end: the other layers' sizes, the file counts, the days, the listing of the
    # folders and the photos; the queries run in a job of their own.
    layers "$WANT_SIZE"
    exec 7< <(layers_from 1 sizes_of_layer; echo @@files; each_layer "$WANT_FILES" files_of_layer
        echo @@days; days_lines; dirs_listed; echo @@photos; photo_count)
    start_sql
    [ "$LAYER_0" = "$NL" ] || put_sizes "$(sizes_of_layer "$LAYER_0")"
    read_sql
    IFS= read -r -d '' out <&7
    exec 7<&-
    for line in $out; do
        case "$line" in
            @@files) map=FILES_CACHE ;;
            @@days) map=DAY_CACHE ;;
            @@dirs) for d in $WANT_DIRS; do put OK_DIRS "$d" 1; done ;;
            @@photos) map=PHOTOS ;;
            *) case "$map" in
                SIZES) put_sizes "$line" ;;
                PHOTOS) PHOTOS="$line" ;;
                *) put "$map" "${line%"$TAB"*}" "${line##*"$TAB"}" ;;
            esac ;;
        esac
    done
    WANT_SIZE="$NL" WANT_FILES="$NL" WANT_DIRS="$NL" WANT_DAYS="$NL" WANT_SQL=""
    unset WANT_SIZE_SEEN WANT_FILES_SEEN WANT_DIRS_SEEN WANT_DAYS_SEEN
}

# SQLite, read-only. A database is read in place without taking locks; when unsaved changes sit
# beside it (a "-wal" file), a private copy with them is read instead. `use_db` picks the database
# the following `sql` calls read (call it outside command substitutions, so the copy is made once).
DB="" DB_SRC="" COPY_N=0
sqlite_uri() { # sets URI
    local p="$1"
    p=${p//%/%25}
    p=${p//\?/%3f}
    p=${p//#/%23}
    URI="file:$p"
}
use_db() {
    local dir
    [ "$DB" = "$1" ] && return 0
    DB="$1" DB_SRC=""
    is_special "$1" && return 1
    if [ -s "$1-wal" ]; then
        private_dir || return 1
        COPY_N=$((COPY_N + 1))
        dir="$TMP/db$COPY_N"
        mkdir "$dir" && cp "$1" "$dir/db" 2>/dev/null && cp "$1-wal" "$dir/db-wal" 2>/dev/null || return 1
        sqlite_uri "$dir/db"
        DB_SRC="$URI?mode=ro"
    elif [ -s "$1-journal" ] && ! is_special "$1-journal"; then
        # A rollback journal beside it: a writer's transaction is open or was cut off, and the file
        # may hold its uncommitted pages. The private copy is rolled back to what was committed.
        [ -n "$SQLITE" ] && private_dir || return 1
        COPY_N=$((COPY_N + 1))
        dir="$TMP/db$COPY_N"
        mkdir "$dir" && cp "$1" "$dir/db" 2>/dev/null && cp "$1-journal" "$dir/db-journal" 2>/dev/null || return 1
        "$SQLITE" -init /dev/null -batch "$dir/db" "SELECT count(*) FROM sqlite_master;" </dev/null >/dev/null 2>&1 || return 1
        sqlite_uri "$dir/db"
        DB_SRC="$URI?mode=ro"
    else
        sqlite_uri "$1"
        DB_SRC="$URI?immutable=1"
    fi
}
# sql QUERY: rows separated by line feeds, columns by "|"; fails when the database can't be read.
sql() {
    [ -n "$SQLITE" ] && [ -n "$DB_SRC" ] || return 1
    "$SQLITE" -init /dev/null -batch -bail -readonly -noheader -list "$DB_SRC" "$1" </dev/null 2>/dev/null
}
# sql_records QUERY: rows ended by 0x1E, columns separated by 0x1F (texts may hold line breaks).
sql_records() {
    [ -n "$SQLITE" ] && [ -n "$DB_SRC" ] || return 1
    "$SQLITE" -init /dev/null -batch -bail -readonly -noheader -ascii "$DB_SRC" "$1" </dev/null 2>/dev/null
}

# Checks one place and prints its row: missing, blocked, or found with the value built by the
# caller's function ($3, given the path) or the size. A place whose entries were counted and came
# to none holds no traces any more (it was emptied): missing, with the value "0". Returns 0 when found.
place() { # label path [value-function [arguments...]]
    local label="$1" path="$2" fn="${3:-size_of}" value
    shift 2
    [ $# -gt 0 ] && shift
    if [ "$COLLECT" = 1 ]; then
        exists "$path" && ! is_special "$path" || return 1
        [ -d "$path" ] && want WANT_DIRS "$path"
        case "$fn" in ext_value | words_value) ;; *) want WANT_SIZE "$path" ;; esac
        case "$fn" in
            cache_value) want WANT_FILES "$path" ;;
            db_value)
                want WANT_SIZE "$path-wal"
                want_sql "$path" "$1" "${3:-}" ;;
        esac
        return 1
    fi
    if ! exists "$path"; then row "$label" "not present" missing; return 1; fi
    if is_special "$path"; then row "$label" "not a file" missing; return 1; fi
    if ! readable "$path"; then
        row "$label" "blocked by macOS" blocked
        loc "$path"
        return 1
    fi
    [ "$fn" = db_value ] && use_db "$path"
    VALUE="" COUNTED=""
    $fn "$path" "$@"
    counted_row "$label" "$path"
}
counted_row() { # label path: the row of a place measured into VALUE and COUNTED; 0 when found
    if [ "$COUNTED" = 0 ]; then row "$1" 0 missing; loc "$2"; return 1; fi
    row "$1" "$VALUE" found
    loc "$2"
}
# Same, but an absent place prints nothing (for places listed per profile or per app).
place_if() { exists "$2" || return 1; place "$@"; }

PLIST_AWK='
function num(at, n,   v, i) { v = 0; for (i = 0; i < n; i++) v = v * 256 + b[at + i]; return v }
function hexv(h) { return index("0123456789abcdef", substr(h, 1, 1)) * 16 + index("0123456789abcdef", substr(h, 2, 1)) - 17 }
function add_hex(h) { h = tolower(h); while (length(h) >= 2) { b[n++] = hexv(substr(h, 1, 2)); h = substr(h, 3) } }
function len(at,   m) { m = b[at] % 16; if (m < 15) { L = m; return at + 1 } m = 2 ^ (b[at + 1] % 16); L = num(at + 2, m); return at + 2 + m }
function texts(   s, i, osz, rsz, cnt, top, tab, at, p, k, j, o, kind, q, c) {
    if (n < 40 || b[0] != 98 || b[1] != 112) {   # not "bp": perhaps XML
        s = ""; for (i = 0; i < n; i++) s = s sprintf("%c", b[i])
        while (match(s, /<string>[^<]*<\/string>/)) { text(substr(s, RSTART + 8, RLENGTH - 17)); s = substr(s, RSTART + RLENGTH) }
        return
    }
    osz = b[n - 26]; rsz = b[n - 25]; cnt = num(n - 24, 8); top = num(n - 16, 8); tab = num(n - 8, 8)
    at = num(tab + top * osz, osz)
    if (int(b[at] / 16) != 10) return
    p = len(at); k = L
    for (j = 0; j < k; j++) {
        o = num(tab + num(p + j * rsz, rsz) * osz, osz); kind = int(b[o] / 16); q = len(o); s = ""
        if (kind == 5) { for (i = 0; i < L; i++) s = s sprintf("%c", b[q + i]) }
        else if (kind == 6) { for (i = 0; i < L; i++) { c = b[q + 2 * i] * 256 + b[q + 2 * i + 1]; s = s (c < 128 ? sprintf("%c", c) : "?") } }
        else continue
        text(s)
    }
}'
# Binary or XML property-list texts of a where-from attribute, one per line; input is hex bytes.
plist_texts_from_hex() {
    awk "$PLIST_AWK"'
    function text(s) { print s }
    { for (f = 1; f <= NF; f++) add_hex($f) }
    END { texts() }'
}
# getfattr -e hex output in, a line per file out: "path 0x01 first line of the first address 0x01
# every address followed by a space", line breaks inside them turned into spaces.
plist_first_texts() {
    awk "$PLIST_AWK"'
    function text(s,   t) { if (!got) { got = 1; first = s } t = s; gsub(/\n/, " ", t); all = all t " " }
    function flush(   i) {
        if (have) {
            got = 0; first = ""; all = ""; texts()
            i = index(first, "\n"); if (i) first = substr(first, 1, i - 1)
            printf "%s\001%s\001%s\n", path, first, all
        }
        have = 0; n = 0; split("", b)
    }
    /^# file: / { flush(); path = substr($0, 9); next }
    !have && path != "" && index($0, "=") { have = 1; v = substr($0, index($0, "=") + 1); if (substr(v, 1, 2) == "0x") add_hex(substr(v, 3)) }
    END { flush() }'
}
where_froms() { # the addresses a downloaded file remembers, one per line
    case "$XATTR_TOOL" in
        xattr) xattr -px "$WHEREFROMS" "$1" 2>/dev/null | plist_texts_from_hex ;;
        getfattr) getfattr -h --only-values -n "$XATTR_PREFIX$WHEREFROMS" -- "$1" 2>/dev/null | od -An -tx1 -v | plist_texts_from_hex ;;
    esac
}
# The files under the given folders that carry a where-from attribute, with their addresses:
# records "path 0x01 first line of the first address 0x01 every address followed by a space" (line
# breaks inside them as spaces), each ended by a NUL, sorted by path. getfattr gives every file and
# its value in one run; xattr is asked file by file.
where_from_records() {
    local f texts
    case "$XATTR_TOOL" in
        xattr)
            where_from_files "$@" | while IFS= read -r -d '' f; do
                # The "." keeps the last line breaks.
                texts="$(where_froms "$f"; echo .)"
                texts="${texts%.}"
                printf '%s\001%s\001%s\0' "$f" "${texts%%"$NL"*}" "${texts//"$NL"/ }"
            done ;;
        getfattr)
            local -a dirs
            for f in "$@"; do [ -d "$f" ] && dirs[${#dirs[@]}]="$f"; done
            [ ${#dirs[@]} -gt 0 ] || return 0
            # Paths come back with special bytes escaped, as "\ooo"; printf puts them back.
            getfattr -h -R --absolute-names -e hex -n "$XATTR_PREFIX$WHEREFROMS" -- "${dirs[@]}" 2>/dev/null \
                | plist_first_texts | while IFS= read -r f; do printf '%b\001%s\0' "${f%%$'\001'*}" "${f#*$'\001'}"; done ;;
    esac | sort -z
}
# Files under the given folders that carry a where-from attribute, each path ended by a NUL (a
# name may hold a line break; getfattr writes such bytes as octal escapes, undone here).
where_from_files() {
    local d f
    for d in "$@"; do
        [ -d "$d" ] || continue
        case "$XATTR_TOOL" in
            xattr) find "$d" -xattrname "$WHEREFROMS" -print0 2>/dev/null ;;
            getfattr) getfattr -h -R --absolute-names -n "$XATTR_PREFIX$WHEREFROMS" -- "$d" 2>/dev/null \
                | sed -n 's/^# file: //p' | while IFS= read -r f; do printf '%b\0' "$f"; done ;;
        esac
    done
}
# The files of where_from_records whose name or addresses hold one of the words, as lines "path
# 0x01 first line of the first address". A path holding a line break cannot be one line and is left out.
where_from_matches() {
    local f
    where_from_records "$@" | while IFS= read -r -d '' f; do
        case "$f" in *"$NL"*) ;; *) printf '%s\n' "$f" ;; esac
    done | CAIRN_TERMS="$TERM_LIST" awk 'BEGIN { FS = "\001"; n = split(ENVIRON["CAIRN_TERMS"], t, "\n") }
        { name = $1; sub(/.*\//, "", name); l = tolower(name); a = tolower($3)
          for (i = 1; i <= n; i++) if (t[i] != "" && (index(l, t[i]) || index(a, t[i]))) { print $1 "\001" $2; next } }'
}
plist_has() {
    [ "$COLLECT" = 1 ] && return 0
    if slurp "$1"; then case "$TEXT" in *"$2"*) return 0 ;; *) return 1 ;; esac; fi
    bounded "$1" | grep -q -F -e "$2" 2>/dev/null
}
# One value of an XML property list (or of a binary one through plutil where it exists): sets PV.
# A small file is read by the shell, a larger one by awk, alike: the first dictionary holding the
# key whose value is true, false or a plain text.
plist_value() { # file key
    local t r s k="<key>$2</key>" re='^<[a-z]+>[^<]*<'
    PV=""
    [ -f "$1" ] || return 0
    if [ -x /usr/bin/plutil ]; then PV="$(/usr/bin/plutil -extract "$2" raw -o - -- "$1" 2>/dev/null)"; return; fi
    if ! slurp "$1"; then PV="$(plist_value_awk "$1" "$2")"; return; fi
    t="${TEXT//$NL/ }"
    while [ -n "$t" ]; do
        case "$t" in
            *"</dict>"*) r="${t%%"</dict>"*}" t="${t#*"</dict>"}" ;;
            *) r="$t" t="" ;;
        esac
        case "$r" in *"$k"*) ;; *) continue ;; esac
        s="${r#*"$k"}"
        s="${s#"${s%%[!" $TAB"]*}"}"
        case "$s" in "<true/>"*) PV=true; return ;; "<false/>"*) PV=false; return ;; esac
        if [[ $s =~ $re ]]; then
            s="${BASH_REMATCH[0]%<}"
            PV="${s#*>}"
            return
        fi
    done
}
plist_value_awk() { # file key
    bounded "$1" | tr '\n' ' ' | awk -v RS='</dict>' -v key="<key>$2</key>" '{
        i = index($0, key); if (!i) next; s = substr($0, i + length(key)); sub(/^[ \t]*/, "", s)
        if (s ~ /^<true\/>/) { print "true"; exit } if (s ~ /^<false\/>/) { print "false"; exit }
        if (match(s, /^<[a-z]+>[^<]*</)) { v = substr(s, 1, RLENGTH - 1); sub(/^<[a-z]+>/, "", v); print v; exit } }'
}

# Chromium times are microseconds since 1601, Firefox's since 1970, Safari's seconds since 2001.
CHROME_DAY="date(max(visit_time)/1000000-11644473600,'unixepoch','localtime')"
# The download list of Chromium History files from before the redirect chains ("full_path"
# rather than "target_path") counts seconds since 1970.
CHROME_OLD_DOWNLOADS="EXISTS (SELECT 1 FROM pragma_table_info('downloads') WHERE name='full_path')"
CHROME_DOWNLOAD_DAY="date(CASE WHEN $CHROME_OLD_DOWNLOADS THEN max(start_time) ELSE max(start_time)/1000000-11644473600 END,'unixepoch','localtime')"
MAC_EPOCH=978307200

# The singular of a unit db_value counts in (sets ONE).
one_of() { case "$1" in addresses) ONE=address ;; entries) ONE=entry ;; *) ONE="${1%s}" ;; esac; }
# Value of a database: its size, then "N unit" and "<word> DAY" when the queries give them.
# The database must have been chosen with use_db.
# Both queries go to sqlite3 in one run. Sets VALUE.
db_value() { # path count-query unit [day-query day-word]
    local out n d=""
    size_of "$1" "$1-wal"
    if get SQL_CACHE "$1 $2${4:+ $4}"; then out="${FOUND//$'\037'/$NL}"; out="${out%"$NL"}"
    elif [ -n "${4:-}" ]; then out="$(sql "$2 $4")" || out=""
    else out="$(sql "$2")" || out=""; fi
    n="${out%%$'\n'*}"
    [ "$out" != "$n" ] && d="${out#*$'\n'}"
    case "$n" in '' | *[!0-9]*) ;; *) one_of "$3"; plural "$n" "$ONE" "$3"; VALUE="$VALUE, $PL" ;; esac
    case "$d" in [0-9][0-9][0-9][0-9]-*) VALUE="$VALUE, ${5:-last visit} $d" ;; esac
}
# With -v: the most visited sites of a database, as items ("N" visits, host). The quiet pass adds
# the query to the batched run; else it reads the database chosen last.
top_sites() { # database query giving host|visits
    [ "$VERBOSE" = 1 ] || return 0
    if [ "$COLLECT" = 1 ]; then
        exists "$1" && ! is_special "$1" && want_sql "$1" "$2"
        return 0
    fi
    local out line host count IFS="$NL"
    if get SQL_CACHE "$1 $2"; then out="${FOUND//$'\037'/$NL}"
    else out="$(sql "$2")" || out=""; fi
    for line in $out; do
        host="${line%%|*}" count=""
        case "$line" in *"|"*) count="${line#*|}" ;; esac
        [ -n "$host" ] && item "$count" "$host"
    done
}
HOST_OF="lower(substr(substr(url,instr(url,'://')+3),1,instr(substr(url,instr(url,'://')+3)||'/','/')-1))"

# ---------------------------------------------------------------------------------------------
# Tables. Rows are "field|field"; they are read with IFS set to "|".

# Chromium-family browsers: data folder under Application Support, cache folder under Caches, name.
CHROMIUM_BROWSERS='Google/Chrome|Google/Chrome|Chrome
Google/Chrome Beta|Google/Chrome Beta|Chrome Beta
BraveSoftware/Brave-Browser|BraveSoftware/Brave-Browser|Brave
Microsoft Edge|Microsoft Edge|Microsoft Edge
Arc/User Data|Arc/User Data|Arc
Vivaldi|Vivaldi|Vivaldi
Chromium|Chromium|Chromium
com.operasoftware.Opera|com.operasoftware.Opera|Opera'

# Code editors of the VS Code family: folder under Application Support, name.
VSCODE_EDITORS='Code|VS Code
Code - Insiders|VS Code Insiders
Cursor|Cursor
VSCodium|VSCodium
Windsurf|Windsurf'

# Name fragments of the saved window state of browsers and media players.
SAVED_STATE_APPS='safari chrome firefox torproject brave edge arc opera vivaldi vlc iina quicktime preview'

# Firefox-based browsers explained by hand: section title, profiles folder under Application Support.
FIREFOX_KIN='Zen|zen/Profiles
LibreWolf|librewolf/Profiles
Waterfox|Waterfox/Profiles'

lines() { printf '%s\n' "$1"; }
count_lines() { # sets N: the non-empty lines of a text
    local l IFS="$NL"
    N=0
    for l in $1; do N=$((N + 1)); done
}
# Entries of a folder (globbing on only here), sorted by the shell, each ended by a NUL: a name
# may hold a line break.
entries() {
    local d="$1" e
    set +f
    for e in "$d"/* "$d"/.[!.]*; do [ -e "$e" ] || [ -L "$e" ] && printf '%s\0' "$e"; done
    set -f
}
# Same, into the array ENTRIES, without a subshell.
list_entries() {
    local e
    ENTRIES=()
    set +f
    for e in "$1"/* "$1"/.[!.]*; do [ -e "$e" ] || [ -L "$e" ] && ENTRIES[${#ENTRIES[@]}]="$e"; done
    set -f
}
# Chromium profiles: sets CHROMIUM_PROFILES, "data folder|cache folder|browser|profile|profile path"
# a line.
chromium_profiles() {
    local data cache name p out=""
    while IFS='|' read -r data cache name; do
        [ -d "$SUP/$data" ] || continue
        list_entries "$SUP/$data"
        for p in "${ENTRIES[@]}"; do
            # A record is one line of "|"-separated fields; the browser names its profile
            # folders itself (Default, Profile 1 …), never with either.
            case "${p##*/}" in *"|"* | *"$NL"*) continue ;; esac
            [ -f "$p/History" ] || [ -L "$p/History" ] || continue
            out="$out$data|$cache|$name|${p##*/}|$p$NL"
        done
    done <<BROWSERS
$CHROMIUM_BROWSERS
BROWSERS
    CHROMIUM_PROFILES="${out%"$NL"}"
}
# Firefox-style profiles of a profiles folder: sets PROFILES, "short name|path" a line.
firefox_profiles() {
    local p name short out=""
    PROFILES=""
    [ -d "$1" ] || return 0
    list_entries "$1"
    for p in "${ENTRIES[@]}"; do
        [ -d "$p" ] || continue
        # A record is one line; the path, its last field, may hold "|", the shown name does not.
        case "$p" in *"$NL"*) continue ;; esac
        name="${p##*/}"
        short="${name##*.}"
        [ -n "$short" ] || short="$name"
        out="$out${short//|/ }|$p$NL"
    done
    PROFILES="${out%"$NL"}"
}

# ---------------------------------------------------------------------------------------------
# Audit sections.

CHROME_VISITS="SELECT count(*) FROM visits;"
CHROME_LAST="SELECT $CHROME_DAY FROM visits;"
CHROME_TOP="SELECT $HOST_OF AS h, sum(visit_count) FROM urls GROUP BY h ORDER BY 2 DESC LIMIT 10;"

sec_downloads() {
    section "Download history"
    about "macOS keeps a log of every file you download, with the address it came from, and each downloaded file remembers that address too (Get Info shows it as Where from). Clearing a browser's history leaves both." \
        "https://support.apple.com/guide/mac-help/open-a-mac-app-from-an-unknown-developer-mh40616/mac"
    local log="$LIB/Preferences/com.apple.LaunchServices.QuarantineEventsV2"
    # The downloaded files are looked for while the log is read.
    exec 5< <(where_from_records "$H/Downloads" "$H/Desktop" "$H/Documents")
    place "Recorded downloads" "$log" db_value "SELECT count(*) FROM LSQuarantineEvent;" downloads \
        "SELECT date(max(LSQuarantineTimeStamp)+$MAC_EPOCH,'unixepoch','localtime') FROM LSQuarantineEvent;" "last download"
    local n=0 i=0 f
    local -a files addrs
    while IFS= read -r -d '' f <&5; do
        files[n]="${f%%$'\001'*}"
        f="${f#*$'\001'}"
        addrs[n]="${f%%$'\001'*}"
        n=$((n + 1))
    done
    exec 5<&-
    if [ "$n" -gt 0 ]; then
        row_counted "Files that remember where they came from" "$n" file files found
        loc "$H/Downloads"
        days_of "${files[@]:0:20}"
        while [ "$i" -lt "$n" ] && [ "$i" -lt 20 ]; do
            f="${files[i]}"
            next_day
            item "$DAY" "${f##*/} ${addrs[i]}" "$f"
            i=$((i + 1))
        done
    else
        row "Files that remember where they came from" "none found" missing
    fi
}

sec_safari() {
    section "Safari"
    about "Safari keeps your history, a list of downloads, site icons, the tabs of your last session and a list of sites reached over a secure connection." \
        "https://support.apple.com/guide/safari/clear-your-browsing-history-sfri47acf5d6/mac"
    local s="$LIB/Safari"
    if place "Safari history" "$s/History.db" db_value "SELECT count(*) FROM history_visits;" visits \
        "SELECT date(max(visit_time)+$MAC_EPOCH,'unixepoch','localtime') FROM history_visits;" || [ "$COLLECT" = 1 ]; then
        top_sites "$s/History.db" "SELECT ${HOST_OF//url/i.url} AS h, count(*) FROM history_visits v JOIN history_items i ON i.id=v.history_item GROUP BY h ORDER BY 2 DESC LIMIT 10;"
    fi
    place "Safari downloads list" "$s/Downloads.plist" safari_downloads
    place "Secure-site list (HSTS)" "$LIB/Cookies/HSTS.plist"
    place "Safari cache" "$LIB/Caches/com.apple.Safari"
    place "Safari site icons" "$s/Favicon Cache"
    place "Safari saved session" "$s/LastSession.plist"
}
safari_downloads() {
    local n
    size_of "$1"
    plist_value "$1" DownloadHistory
    n="$PV"
    # The entries of an XML list are counted by the lines holding their addresses; a binary one read
    # without plutil gives no count.
    case "$n" in '' | *[!0-9]*)
        n=""
        if plist_has "$1" '<key>DownloadHistory</key>'; then
            if slurp "$1"; then lines_holding '<key>DownloadEntryURL</key>'; n=$N
            else n="$(bounded "$1" | grep -c -F -e '<key>DownloadEntryURL</key>')"; fi
        fi ;;
    esac
    case "$n" in '' | *[!0-9]*) ;; *) plural "$n" download downloads; VALUE="$VALUE, $PL" ;; esac
}

sec_chromium() {
    section "Chrome-family browsers"
    about "Chrome, Brave, Edge, Arc, Vivaldi, Opera and Chromium keep, per profile, the pages you visited, what you searched for, your downloads, site icons, open tabs and a list of sites reached over a secure connection." \
        "https://support.google.com/chrome/answer/95589"
    local data cache name profile p any=0 tag
    while IFS='|' read -r data cache name profile p <&3; do
        [ -n "$p" ] || continue
        any=1
        tag="$name ($profile)"
        if place "$tag history" "$p/History" db_value "$CHROME_VISITS" visits "$CHROME_LAST" || [ "$COLLECT" = 1 ]; then
            top_sites "$p/History" "$CHROME_TOP"
        fi
        place "$tag downloads list" "$p/History" db_value "SELECT count(*) FROM downloads;" downloads \
            "SELECT $CHROME_DOWNLOAD_DAY FROM downloads;" "last download"
        place_if "$tag secure-site list" "$p/TransportSecurity" secure_sites_chrome
        place_if "$tag cache" "$LIB/Caches/$cache/$profile" cache_value
        place_if "$tag site icons" "$p/Favicons" db_value "SELECT count(*) FROM icon_mapping;" pages
        place_if "$tag saved sessions" "$p/Sessions"
        place_if "$tag form entries" "$p/Web Data" db_value "SELECT count(*) FROM autofill;" entries
    done 3<<PROFILES
$CHROMIUM_PROFILES
PROFILES
    [ "$any" = 1 ] || row "Chrome-family browsers" "not present" missing
}
secure_sites_chrome() {
    local n
    if slurp "$1"; then occurrences '"host"'; n=$N
    else n=$(bounded "$1" | grep -o '"host"' | wc -l); fi
    sized "$1" "${n//[!0-9]/}" site sites
}
cache_value() { files_in "$1"; sized "$1" "$N" file files; }

FIREFOX_VISITS="SELECT count(*) FROM moz_historyvisits;"
FIREFOX_LAST="SELECT date(max(visit_date)/1000000,'unixepoch','localtime') FROM moz_historyvisits;"
FIREFOX_TOP="SELECT $HOST_OF AS h, sum(visit_count) FROM moz_places WHERE visit_count>0 GROUP BY h ORDER BY 2 DESC LIMIT 10;"

sec_firefox() {
    section "Firefox"
    about "Firefox keeps, per profile, your history and bookmarks in one database, with form entries, site icons and a list of sites reached over a secure connection." \
        "https://support.mozilla.org/kb/delete-browsing-search-download-history-firefox"
    local short p any=0
    while IFS='|' read -r short p <&3; do
        [ -f "$p/places.sqlite" ] || continue
        any=1
        if place "Firefox ($short) history" "$p/places.sqlite" db_value "$FIREFOX_VISITS" visits "$FIREFOX_LAST" || [ "$COLLECT" = 1 ]; then
            top_sites "$p/places.sqlite" "$FIREFOX_TOP"
        fi
        place_if "Firefox ($short) secure-site list" "$p/SiteSecurityServiceState.txt" line_sites
        place_if "Firefox ($short) site icons" "$p/favicons.sqlite" db_value "SELECT count(*) FROM moz_pages_w_icons;" pages
        place_if "Firefox ($short) form history" "$p/formhistory.sqlite" db_value "SELECT count(*) FROM moz_formhistory;" entries
    done 3<<PROFILES
$FIREFOX_PROFILES
PROFILES
    [ "$any" = 1 ] || row "Firefox history" "not present" missing
    place "Firefox cache" "$LIB/Caches/Firefox" cache_value
}
line_sites() {
    local n
    if slurp "$1"; then filled_lines; n=$N
    else n=$(bounded "$1" | grep -c .); fi
    sized "$1" "${n:-0}" site sites
}

sec_tor() {
    section "Tor Browser"
    about "Tor Browser forgets your browsing when it closes, but its data folder, cache, saved windows and installer stay on the Mac and show that it was used." \
        "https://support.torproject.org/tbb/tbb-10/"
    place "TorBrowser-Data folder" "$SUP/TorBrowser-Data"
    place "Tor saved window state" "$LIB/Saved Application State/org.torproject.torbrowser.savedState"
    place "Tor cache" "$LIB/Caches/TorBrowser-Data"
    # The quiet pass lists the installers too, for their days.
    local f n=0
    local -a names
    list_entries "$H/Downloads"
    shopt -s nocasematch
    for f in "${ENTRIES[@]}"; do
        case "${f##*/}" in
            *.dmg) case "${f##*/}" in *tor*) case "${f##*/}" in *browser*)
                names[n]="$f"; n=$((n + 1)) ;; esac ;; esac ;;
        esac
    done
    shopt -u nocasematch
    if [ "$n" -gt 0 ]; then
        row_counted "Tor installer files in Downloads" "$n" file files found
        loc "$H/Downloads"
        days_of "${names[@]}"
        for f in "${names[@]}"; do next_day; item "$DAY" "${f##*/}" "$f"; done
    else
        row "Tor installer files in Downloads" "none found" missing
    fi
    [ "$COLLECT" = 1 ] && return 0
    local dock="$LIB/Preferences/com.apple.dock.plist"
    if plist_has "$dock" org.torproject.torbrowser; then
        row "Tor in the Dock" "in the Dock" found
        loc "$dock"
    else
        row "Tor in the Dock" "not in the Dock" missing
    fi
}

sec_other_firefox() { # title profiles-folder
    local title="$1" short p first="" n=0
    firefox_profiles "$SUP/$2"
    while IFS='|' read -r short p <&3; do
        [ -f "$p/places.sqlite" ] || continue
        [ -n "$first" ] || first="$p/places.sqlite"
        n=$((n + 1))
    done 3<<PROFILES
$PROFILES
PROFILES
    [ -n "$first" ] || return 0
    section "$title"
    about "$title is built on Firefox and keeps its history the same way, in each profile's places database."
    place "$title history" "$first" db_value "$FIREFOX_VISITS" visits "$FIREFOX_LAST"
    [ "$n" -gt 1 ] && note "$n profiles; the first is shown."
}

sec_other_browsers() {
    local title rest
    while IFS='|' read -r title rest <&3; do sec_other_firefox "$title" "$rest"; done 3<<KIN
$FIREFOX_KIN
KIN
    if exists "$LIB/SafariTechnologyPreview"; then
        section "Safari Technology Preview"
        about "Safari Technology Preview keeps its own history, separate from Safari's."
        place "Safari Technology Preview history" "$LIB/SafariTechnologyPreview/History.db" db_value \
            "SELECT count(*) FROM history_visits;" visits \
            "SELECT date(max(visit_time)+$MAC_EPOCH,'unixepoch','localtime') FROM history_visits;"
    fi
    if exists "$SUP/Orion"; then
        section "Orion"
        about "Orion keeps its history and website data in its own folder."
        place "Orion data" "$SUP/Orion"
    fi
    local ddg="$LIB/Containers/com.duckduckgo.macos.browser"
    if exists "$ddg"; then
        section "DuckDuckGo"
        about "The DuckDuckGo browser keeps history and website data until you use its Fire button."
        place "DuckDuckGo data" "$ddg"
    fi
}

sec_thumbnails() {
    section "Thumbnails and previews"
    about "Quick Look keeps small pictures of files you have looked at in Finder, even after the files are gone."
    local dir="" cache
    [ -n "${USER_CACHE_DIR+set}" ] || { darwin_conf DARWIN_USER_CACHE_DIR; USER_CACHE_DIR="$CONF"; }
    cache="$USER_CACHE_DIR"
    [ -n "$cache" ] && dir="${cache%/}/com.apple.QuickLook.thumbnailcache"
    exists "$dir" || dir="$LIB/Containers/com.apple.quicklook.ThumbnailsAgent/Data/Library/Caches/com.apple.QuickLook.thumbnailcache"
    place "Quick Look thumbnail cache" "$dir"
}

sec_recent() {
    section "Recent items and window state"
    about "macOS remembers the documents, apps and servers you opened recently, and apps save their open windows, with titles and contents, to reopen them."
    local ss="$LIB/Saved Application State" e name frag n=0
    # The quiet pass lists the apps too, for their days.
    if place "Saved Application State (all apps)" "$ss" saved_state_value || [ "$COLLECT" = 1 ]; then
        local -a shown
        list_entries "$ss"
        shopt -s nocasematch
        for e in "${ENTRIES[@]}"; do
            name="${e##*/}"
            for frag in $SAVED_STATE_APPS; do
                case "$name" in *"$frag"*) shown[n]="$e"; n=$((n + 1)); break ;; esac
            done
        done
        shopt -u nocasematch
        days_of "${shown[@]}"
        for e in "${shown[@]}"; do next_day; item "$DAY" "${e##*/}" "$e"; done
    fi
    local sfl="$SUP/com.apple.sharedfilelist"
    place "System recent-item lists" "$sfl" recent_lists_value
    place "Per-app recent documents" "$sfl/com.apple.LSSharedFileList.ApplicationRecentDocuments" app_recents_value
    local finder="$LIB/Preferences/com.apple.finder.plist"
    if plist_has "$finder" FXRecentFolders; then
        place "Finder recent folders" "$finder"
    else
        row "Finder recent folders" "none" missing
    fi
}
saved_state_value() { entries_in "$1"; sized "$1" "$N" app apps; }
recent_lists_value() {
    local e n=0
    set +f
    for e in "$1"/com.apple.LSSharedFileList.Recent*; do exists "$e" && n=$((n + 1)); done
    set -f
    sized "$1" "$n" list lists
}
app_recents_value() { entries_in "$1"; sized "$1" "$N" app apps; }

sec_editors() {
    section "Code editors and IDEs"
    about "Code editors remember the folders and files you opened, the commands typed in their terminal, and state for every project ever opened, including projects you have since deleted."
    local folder name user state any=0 d product rest
    while IFS='|' read -r folder name <&3; do
        user="$SUP/$folder/User"
        exists "$user" || continue
        any=1
        state="$user/globalStorage/state.vscdb"
        place_if "$name: recently opened" "$state" db_value \
            "SELECT ifnull(sum(json_array_length(value,'\$.entries')),0) FROM ItemTable WHERE key='history.recentlyOpenedPathsList';" items
        place_if "$name: terminal history" "$state" db_value \
            "SELECT ifnull(sum(json_array_length(value,'\$.entries')),0) FROM ItemTable WHERE key IN ('terminal.history.entries.commands','terminal.history.entries.dirs');" entries
        place_if "$name: projects it keeps state for" "$user/workspaceStorage" projects_value
    done 3<<EDITORS
$VSCODE_EDITORS
EDITORS
    local -a dirs
    list_entries "$SUP/JetBrains"
    dirs=("${ENTRIES[@]}")
    list_entries "$SUP/Google"
    dirs=("${dirs[@]}" "${ENTRIES[@]}")
    for d in "${dirs[@]}"; do
        case "$d" in "$SUP/Google/"*) case "${d##*/}" in AndroidStudio*) ;; *) continue ;; esac ;; esac
        [ -f "$d/options/recentProjects.xml" ] || continue
        any=1
        product="${d##*/}"
        # "PyCharm2024.1" reads "PyCharm 2024.1"
        rest="${product#"${product%%[!A-Za-z]*}"}"
        case "$rest" in [0-9]*) product="${product%"$rest"} $rest" ;; esac
        case "$product" in AndroidStudio*) product="Android Studio${product#AndroidStudio}" ;; esac
        place "$product: recent projects" "$d/options/recentProjects.xml"
    done
    for d in "Sublime Text" "Sublime Text 3"; do
        if exists "$SUP/$d/Local/Session.sublime_session"; then
            any=1
            place "$d: session" "$SUP/$d/Local/Session.sublime_session"
        fi
    done
    [ "$any" = 1 ] || row "Code editors" "not present" missing
}
projects_value() { entries_in "$1"; sized "$1" "$N" project projects; }

sec_media() {
    section "Media players"
    about "Media players remember what you played recently and where you stopped."
    local vlc="$LIB/Preferences/org.videolan.vlc.plist"
    if plist_has "$vlc" recentlyPlayedMedia; then place "VLC recently played" "$vlc"
    else row "VLC recently played" "none" missing; fi
    place "IINA history" "$SUP/com.colliderli.iina/history.plist"
}

sec_photos_messaging() {
    section "Photos and messaging"
    about "Photos keeps deleted pictures for 30 days, and messaging apps keep copies of every picture and file sent to you."
    place "Photos library" "$H/Pictures/Photos Library.photoslibrary"
    place "Messages attachments" "$LIB/Messages/Attachments" cache_value
    place "Discord cache" "$SUP/discord/Cache" cache_value
}

# The photos outside the Photos library, counted (wc's figure, spaces and all).
photo_count() {
    find "$H/Pictures" "$H/Desktop" "$H/Downloads" -name '*.photoslibrary' -prune -o -type f \
        \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.heic' -o -iname '*.dng' -o -iname '*.tif' -o -iname '*.tiff' \) \
        -print 2>/dev/null | wc -l
}
sec_location() {
    section "Location in photos"
    about "Photos taken with a phone usually record where they were taken; anyone you send the file to can read it."
    local n="$PHOTOS"
    [ -n "$n" ] || n=$(photo_count)
    n=${n//[!0-9]/}
    if [ "${n:-0}" -gt 0 ]; then
        row_counted "Photos outside the Photos library" "$n" photo photos found
        loc "$H/Pictures"
    else
        row "Photos outside the Photos library" "none found" missing
    fi
}

sec_mail_documents() {
    section "Mail and documents"
    about "Mail keeps a copy of every attachment you open, macOS remembers the addresses you wrote to, and apps keep autosaved copies of documents."
    place "Mail Downloads" "$LIB/Containers/com.apple.mail/Data/Library/Mail Downloads" cache_value
    local recents="$LIB/Containers/com.apple.corerecents.recentsd/Data/Library/Recents"
    if [ "$COLLECT" = 1 ]; then
        want WANT_SIZE "$recents/Recents"
        want WANT_SIZE "$recents/Recents-wal"
        exists "$recents/Recents" && ! is_special "$recents/Recents" && want_sql "$recents/Recents" "SELECT count(DISTINCT lower(address)) FROM contacts;"
    elif exists "$recents/Recents" && readable "$recents/Recents"; then
        use_db "$recents/Recents"
        COUNTED=""
        db_value "$recents/Recents" "SELECT count(DISTINCT lower(address)) FROM contacts;" addresses
        counted_row "Remembered addresses (Mail and Messages)" "$recents"
    else
        place "Remembered addresses (Mail and Messages)" "$recents"
    fi
    place "Preview autosaved documents" "$LIB/Containers/com.apple.Preview/Data/Library/Autosave Information" cache_value
    place "TextEdit autosaved documents" "$LIB/Containers/com.apple.TextEdit/Data/Library/Autosave Information" cache_value
    place_if "Word recent files" "$LIB/Containers/com.microsoft.Word/Data/Library/Preferences/com.microsoft.Word.securebookmarks.plist"
}

sec_meetings() {
    section "Meeting and chat apps"
    about "Meeting and chat apps keep recordings, caches of what you viewed and sign-in data on the Mac."
    place "Zoom recordings" "$H/Documents/Zoom" cache_value
    place "Slack data" "$SUP/Slack"
    local teams="$LIB/Group Containers/UBF8T346G9.com.microsoft.teams"
    exists "$teams" || teams="$LIB/Containers/com.microsoft.teams2"
    place "Teams data" "$teams"
    place "Teams (classic) data" "$SUP/Microsoft/Teams"
}

sec_shell() {
    section "Shell history, clipboard and printing"
    about "Shells keep every command you typed, clipboard managers keep what you copied, and macOS keeps a list of finished print jobs."
    place "Shell history (zsh)" "$H/.zsh_history" history_value
    place "Shell history (bash)" "$H/.bash_history" history_value
    place "Terminal window histories" "$H/.zsh_sessions" cache_value
    local clip="$LIB/Containers/org.p0deje.Maccy" c
    for c in "$LIB/Containers/com.wiheads.paste" "$SUP/Pasta" "$SUP/Flycut"; do exists "$clip" || clip="$c"; done
    place "Clipboard manager history" "$clip"
    local jobs
    [ "$COLLECT" = 1 ] && return 0
    if [ -x /usr/bin/lpstat ]; then
        jobs=$(/usr/bin/lpstat -W completed -o 2>/dev/null | wc -l | tr -d ' ')
        if [ "${jobs:-0}" -gt 0 ]; then row_counted "Finished print jobs" "$jobs" job jobs found
        else row "Finished print jobs" "none" missing; fi
    else
        row "Finished print jobs" "not present" missing
    fi
}
history_value() { line_feeds "$1"; sized "$1" "$N" line lines; }

sec_extensions() {
    section "Browser extensions"
    about "Extensions can often read every page you visit; ones you no longer use are worth removing."
    local data cache name profile p any=0 short
    while IFS='|' read -r data cache name profile p <&3; do
        [ -n "$p" ] || continue
        place_if "$name ($profile) extensions" "$p/Extensions" ext_value && any=1
    done 3<<PROFILES
$CHROMIUM_PROFILES
PROFILES
    while IFS='|' read -r short p <&3; do
        [ -n "$p" ] || continue
        place_if "Firefox ($short) extensions" "$p/extensions" ext_value && any=1
    done 3<<PROFILES
$FIREFOX_PROFILES
PROFILES
    place_if "Safari extensions" "$LIB/Containers/com.apple.Safari/Data/Library/Safari/AppExtensions/Extensions.plist" && any=1
    [ "$any" = 1 ] || row "Browser extensions" "none found" missing
}
ext_value() { entries_in "$1"; plural "$N" extension extensions; VALUE="$PL"; }

sec_cookies() {
    section "Cookies and site data"
    about "Cookies keep you signed in and let sites recognise you; sites also store data of their own in each browser."
    local data cache name profile p short cookies any=0
    while IFS='|' read -r data cache name profile p <&3; do
        [ -n "$p" ] || continue
        any=1
        cookies="$p/Network/Cookies"
        exists "$cookies" || cookies="$p/Cookies"
        place "$name ($profile) cookies" "$cookies" db_value "SELECT count(*) FROM cookies;" cookies
        site_data "$name ($profile) site data" "$p" "Local Storage" "IndexedDB" "Service Worker" "Session Storage" "File System"
    done 3<<PROFILES
$CHROMIUM_PROFILES
PROFILES
    local sc="$LIB/Containers/com.apple.Safari/Data/Library/Cookies/Cookies.binarycookies"
    exists "$sc" || sc="$LIB/Cookies/Cookies.binarycookies"
    place "Safari cookies" "$sc"
    place "Safari site storage" "$LIB/Containers/com.apple.Safari/Data/Library/WebKit/WebsiteData"
    while IFS='|' read -r short p <&3; do
        [ -f "$p/cookies.sqlite" ] || [ -d "$p/storage" ] || continue
        place_if "Firefox ($short) cookies" "$p/cookies.sqlite" db_value "SELECT count(*) FROM moz_cookies;" cookies
        site_data "Firefox ($short) site data" "$p/storage" default
    done 3<<PROFILES
$FIREFOX_PROFILES
PROFILES
    [ "$any" = 1 ] || true
}
site_data() { # label folder sub-folder...
    local label="$1" dir="$2" parts="" s
    shift 2
    for s in "$@"; do exists "$dir/$s" && parts="$parts$dir/$s
"; done
    [ -n "$parts" ] || return 0
    if [ "$COLLECT" = 1 ]; then
        want WANT_DIRS "$dir"
        while [ $# -gt 0 ]; do want WANT_SIZE "$dir/$1"; shift; done
        return 0
    fi
    if ! readable "$dir"; then row "$label" "blocked by macOS" blocked; loc "$dir"; return; fi
    local IFS='
'
    kb_of $parts
    human "$KB"
    row "$label" "$HUMAN" found
    loc "$dir"
}

sec_keyboard() {
    section "Keyboard and spelling"
    about "The spell checker keeps the words you taught it, and the keyboard learns from what you type to suggest words."
    place "Learned spellings" "$LIB/Spelling/LocalDictionary" words_value
    place "Typing suggestion counts" "$LIB/Spelling/dynamic-counts.dat"
}
words_value() {
    if slurp "$1"; then filled_lines; else N="$(bounded "$1" | grep -c .)"; fi
    plural "$N" word words
    VALUE="$PL"
}

# The program a launch job starts: "Program", else the first of "ProgramArguments". Sets PROG.
launch_program() {
    local text re
    PROG=""
    [ -f "$1" ] || return 0
    if [ -x /usr/bin/plutil ]; then text="$(/usr/bin/plutil -convert xml1 -o - -- "$1" 2>/dev/null)"
    elif slurp "$1"; then text="$TEXT"
    else PROG="$(bounded "$1" | tr '\n' ' ' | launch_program_awk)"; return 0; fi
    text="${text//$NL/ }"
    for re in "<key>Program</key>[ $TAB]*<string>([^<]*)</string>" \
        "<key>ProgramArguments</key>[ $TAB]*<array>[ $TAB]*<string>([^<]*)</string>"; do
        if [[ $text =~ $re ]]; then PROG="${BASH_REMATCH[1]}"; return 0; fi
    done
}
launch_program_awk() { # the same, for a text too long for the shell
    awk '{
        if (match($0, /<key>Program<\/key>[ \t]*<string>[^<]*<\/string>/)) { s = substr($0, RSTART, RLENGTH) }
        else if (match($0, /<key>ProgramArguments<\/key>[ \t]*<array>[ \t]*<string>[^<]*<\/string>/)) { s = substr($0, RSTART, RLENGTH) }
        else exit
        sub(/.*<string>/, "", s); sub(/<\/string>$/, "", s); print s }'
}
sec_startup() {
    section "Startup items left by removed apps"
    about "Apps install helpers that start with the Mac; when the app is deleted, its helper often stays behind and keeps trying to start."
    local d f prog n=0 i=0
    local -a files programs
    for d in "$LIB/LaunchAgents" /Library/LaunchAgents /Library/LaunchDaemons; do
        list_entries "$d"
        for f in "${ENTRIES[@]}"; do
            case "$f" in *.plist) ;; *) continue ;; esac
            launch_program "$f"
            prog="$PROG"
            [ -n "$prog" ] || continue
            case "$prog" in /*) ;; *) continue ;; esac
            exists "$prog" && continue
            files[n]="$f" programs[n]="$prog"
            n=$((n + 1))
        done
    done
    if [ "$n" -gt 0 ]; then
        row_counted "Startup items of removed apps" "$n" item items found
        loc "$LIB/LaunchAgents"
        days_of "${files[@]}"
        while [ "$i" -lt "$n" ]; do
            f="${files[i]}"
            next_day
            item "$DAY" "${f##*/} starts ${programs[i]}, which is gone" "$f"
            i=$((i + 1))
        done
    else
        row "Startup items of removed apps" "none found" missing
    fi
}

sec_backups() {
    section "iPhone and iPad backups"
    about "Backups of your devices hold copies of their messages, photos, locations and app data."
    local base="$SUP/MobileSync/Backup" b name day enc any=0 value
    if [ "$COLLECT" = 1 ]; then want WANT_DIRS "$base"
    elif exists "$base" && ! readable "$base"; then
        row "Device backups" "blocked by macOS" blocked
        loc "$base"
        return
    fi
    list_entries "$base"
    for b in "${ENTRIES[@]}"; do
        [ -d "$b" ] || continue
        any=1
        if [ "$COLLECT" = 1 ]; then want WANT_SIZE "$b"; continue; fi
        plist_value "$b/Info.plist" "Device Name"
        name="$PV"
        [ -n "$name" ] || name="${b##*/}"
        plist_value "$b/Info.plist" "Last Backup Date"
        day="$PV"
        plist_value "$b/Manifest.plist" IsEncrypted
        enc="$PV"
        size_of "$b"
        value="$VALUE"
        [ -n "$day" ] && value="$value, last backed up ${day:0:10}"
        case "$enc" in true | 1) value="$value, encrypted" ;; false | 0) value="$value, not encrypted" ;; esac
        row "Backup of $name" "$value" found
        loc "$b"
    done
    [ "$any" = 1 ] || row "Device backups" "none found" missing
}

sec_wifi() {
    section "Remembered Wi-Fi networks"
    about "Your Mac remembers every Wi-Fi network it has joined, which tells where it has been."
    local dev n
    if [ -x /usr/sbin/networksetup ]; then
        dev="$(/usr/sbin/networksetup -listallhardwareports 2>/dev/null | awk '/Wi-Fi|AirPort/{getline; print $2; exit}')"
        n=$(/usr/sbin/networksetup -listpreferredwirelessnetworks "${dev:-en0}" 2>/dev/null | sed 1d | grep -c .)
        if [ "${n:-0}" -gt 0 ]; then row_counted "Remembered networks" "$n" network networks found
        else row "Remembered networks" "none" missing; fi
    else
        row "Remembered networks" "not present" missing
    fi
}

sec_copies() {
    section "Copies elsewhere"
    about "Traces cleared here can survive in local Time Machine snapshots, in backups, and on your other devices through iCloud."
    local n
    if [ "$COLLECT" = 1 ]; then :
    elif [ -x /usr/bin/tmutil ]; then
        n=$(/usr/bin/tmutil listlocalsnapshots / 2>/dev/null | grep -c 'com\.apple')
        if [ "${n:-0}" -gt 0 ]; then row_counted "Local APFS snapshots" "$n" snapshot snapshots found
        else row "Local APFS snapshots" "none" missing; fi
        n=$(/usr/bin/tmutil destinationinfo 2>/dev/null | grep -c '^Name')
        if [ "${n:-0}" -gt 0 ]; then row_counted "Time Machine destinations" "$n" destination destinations found
        else row "Time Machine destinations" "none" missing; fi
    else
        row "Local APFS snapshots" "not present" missing
        row "Time Machine destinations" "not present" missing
    fi
    place "iCloud" "$LIB/Mobile Documents"
}

sec_trash_downloads() {
    section "Trash and Downloads"
    about "Files in the Trash are not gone until it is emptied, and the Downloads folder keeps what you downloaded."
    place "Trash" "$H/.Trash" count_value
    place "Downloads" "$H/Downloads" count_value
}
count_value() { entries_in "$1"; sized "$1" "$N" item items; }

sec_notifications() {
    section "Notification history"
    about "macOS keeps the notifications apps showed you, often with the text of messages, in a database."
    local db="$LIB/Group Containers/group.com.apple.usernoted/db2/db" d
    if ! exists "$db"; then
        [ -n "${USER_DIR+set}" ] || { darwin_conf DARWIN_USER_DIR; USER_DIR="$CONF"; }
        d="$USER_DIR"
        [ -n "$d" ] && exists "${d%/}/com.apple.notificationcenter/db2/db" && db="${d%/}/com.apple.notificationcenter/db2/db"
    fi
    place "Notification database" "$db" db_value "SELECT count(*) FROM record;" notifications
}

sec_activity() {
    section "Activity databases"
    about "macOS records which apps you used and when, for Screen Time and suggestions."
    place "Knowledge database" "$SUP/Knowledge/knowledgeC.db" db_value "SELECT count(*) FROM ZOBJECT;" events
    place "Biome streams" "$LIB/Biome"
}

sec_disk() {
    [ -x /usr/bin/fdesetup ] || return 0
    section "Disk encryption"
    about "With FileVault off, anyone with the Mac's disk can read everything on this list."
    local s
    s="$(/usr/bin/fdesetup status 2>/dev/null | head -n 1)"
    case "$s" in
        *"is On"*) row "FileVault" "on" missing ;;
        *"is Off"*) row "FileVault" "off" found ;;
        *) row "FileVault" "unknown" missing ;;
    esac
}

# With -deep: slower walks over the whole home folder.
sec_deep() {
    section "Deep scan: largest caches"
    about "The biggest folders in your caches; apps rebuild them as needed."
    local d k i=0 sizes="" top
    local -a dirs
    # Measured one by one and ranked by number, so that a name holding a line break stays one place.
    set +f
    for d in "$LIB/Caches"/*; do
        exists "$d" || continue
        k=$(du -sk -- "$d" 2>/dev/null); k=${k%%[!0-9]*}
        [ -n "$k" ] || continue
        dirs[i]="$d" sizes="$sizes$k$TAB$i$NL"
        i=$((i + 1))
    done
    set -f
    top=$(printf '%s' "$sizes" | sort -rn | head -n 10)
    if [ -n "$top" ]; then
        while IFS="$TAB" read -r k i; do
            d="${dirs[i]}"
            human "$k"
            row "${d##*/}" "$HUMAN" found
            loc "$d"
        done <<TOP
$top
TOP
    else
        row "Caches" "none found" missing
    fi
    section "Deep scan: files that remember where they came from"
    about "Files anywhere in your home folder, outside Downloads, Desktop and Documents, that keep the address they were downloaded from."
    local n=0 f
    local -a files
    while IFS= read -r -d '' f; do
        case "$f" in "$H/Downloads/"* | "$H/Desktop/"* | "$H/Documents/"* | "$LIB/"*) continue ;; esac
        files[n]="$f"; n=$((n + 1))
    done < <(where_from_files "$H")
    if [ "$n" -gt 0 ]; then
        row_counted "Other downloaded files" "$n" file files found
        for f in "${files[@]:0:50}"; do
            item "$(file_day "$f")" "${f##*/} $(where_froms "$f" | head -n 1)" "$f"
        done
    else
        row "Other downloaded files" "none found" missing
    fi
}

# ---------------------------------------------------------------------------------------------
# Search mode. Terms are data: compared as fixed text, case-insensitively, never as a pattern,
# an option or SQL.

TERM_LIST=""
parse_terms() { # all lower-cased in one run
    local rest t
    rest="$(lower "$1"),"
    while [ -n "$rest" ]; do
        t="${rest%%,*}"
        rest="${rest#*,}"
        [ -n "$t" ] && TERM_LIST="$TERM_LIST$t
"
    done
}
# Sets COND, the SQL condition: any term inside any of the given columns (as text, lower-cased).
match_sql() {
    local cond="" t q c IFS="$NL"
    for t in $TERM_LIST; do
        q=${t//\'/\'\'}
        for c in "$@"; do
            cond="$cond OR instr(lower(ifnull($c,'')), '$q') > 0"
        done
    done
    COND="(${cond# OR })"
}
# Lines of standard input whose text holds any term.
match_lines() {
    CAIRN_TERMS="$TERM_LIST" awk 'BEGIN { n = split(ENVIRON["CAIRN_TERMS"], t, "\n") }
        { l = tolower($0); for (i = 1; i <= n; i++) if (t[i] != "" && index(l, t[i])) { print; next } }'
}
# Paths on standard input whose last component holds any term.
match_names() {
    CAIRN_TERMS="$TERM_LIST" awk 'BEGIN { n = split(ENVIRON["CAIRN_TERMS"], t, "\n") }
        { name = $0; sub(/.*\//, "", name); l = tolower(name)
          for (i = 1; i <= n; i++) if (t[i] != "" && index(l, t[i])) { print; next } }'
}

# One searched database: a row with the number of matches and an item per match (day, text).
# The query gives "day 0x1F text 0x1F address" records; the count query one number.
search_db() { # label db count-query list-query
    local label="$1" db="$2" n day text addr
    if ! readable "$db"; then row "$label" "blocked by macOS" blocked; loc "$db"; return; fi
    use_db "$db"
    n="$(sql "$3")"
    case "$n" in '' | *[!0-9]*) row "$label" "could not be read" missing; return ;; esac
    if [ "$n" = 0 ]; then row "$label" "no matches" missing; return; fi
    row_counted "$label" "$n" match matches found
    sql_records "$4" | while IFS=$'\037' read -r -d $'\036' day text addr; do
        text="${text//$'\n'/ }"
        if [ -n "$text" ]; then item "$day" "$text $addr"; else item "$day" "$addr"; fi
    done
}

search_history() {
    section "Browsing history"
    about "Pages whose address or title holds one of your words."
    local data cache name profile p short cond any=0
    while IFS='|' read -r data cache name profile p <&3; do
        [ -n "$p" ] || continue
        any=1
        match_sql url title; cond="$COND"
        search_db "$name ($profile) history" "$p/History" "SELECT count(*) FROM urls WHERE $cond;" \
            "SELECT date(last_visit_time/1000000-11644473600,'unixepoch','localtime'), title, url FROM urls WHERE $cond ORDER BY last_visit_time DESC LIMIT 50;"
    done 3<<PROFILES
$CHROMIUM_PROFILES
PROFILES
    while IFS='|' read -r short p <&3; do
        [ -f "$p/places.sqlite" ] || continue
        any=1
        match_sql url title; cond="$COND"
        search_db "Firefox ($short) history" "$p/places.sqlite" "SELECT count(*) FROM moz_places WHERE visit_count > 0 AND $cond;" \
            "SELECT date(last_visit_date/1000000,'unixepoch','localtime'), title, url FROM moz_places WHERE visit_count > 0 AND $cond ORDER BY last_visit_date DESC LIMIT 50;"
    done 3<<PROFILES
$FIREFOX_PROFILES
PROFILES
    if exists "$LIB/Safari/History.db"; then
        any=1
        match_sql i.url v.title; cond="$COND"
        search_db "Safari history" "$LIB/Safari/History.db" \
            "SELECT count(DISTINCT i.id) FROM history_items i JOIN history_visits v ON v.history_item=i.id WHERE $cond;" \
            "SELECT date(max(v.visit_time)+$MAC_EPOCH,'unixepoch','localtime'), max(v.title), i.url FROM history_items i JOIN history_visits v ON v.history_item=i.id WHERE $cond GROUP BY i.id ORDER BY max(v.visit_time) DESC LIMIT 50;"
    fi
    [ "$any" = 1 ] || row "Browser histories" "not present" missing
}

# The download list of a Chromium History as its columns lay it out, the newest layout when they
# can't be read. Sets DL_PATH (the file), DL_TIME (the start, in seconds since 1970), DL_COLUMNS
# (what a search looks in), DL_JOIN (the redirect chains, where kept) and DL_ADDRESS (shown).
downloads_layout() { # History path
    local have="" c
    use_db "$1" && have="$NL$(sql "SELECT name FROM pragma_table_info('downloads') UNION ALL SELECT '@chains' FROM sqlite_master WHERE name='downloads_url_chains';")$NL"
    [ "${have//$NL/}" != "" ] || have="${NL}target_path${NL}tab_url${NL}tab_referrer_url$NL@chains$NL"
    DL_PATH="d.target_path" DL_TIME="d.start_time/1000000-11644473600" DL_JOIN="" DL_ADDRESS="''"
    case "$have" in *"${NL}full_path$NL"*) DL_PATH="d.full_path" DL_TIME="d.start_time" ;; esac
    DL_COLUMNS="$DL_PATH"
    for c in url tab_url tab_referrer_url; do
        case "$have" in *"$NL$c$NL"*)
            DL_COLUMNS="$DL_COLUMNS d.$c"
            [ "$DL_ADDRESS" != "''" ] || DL_ADDRESS="d.$c" ;;
        esac
    done
    case "$have" in *"$NL@chains$NL"*)
        DL_JOIN="LEFT JOIN downloads_url_chains c ON c.id=d.id"
        DL_COLUMNS="$DL_COLUMNS c.url"
        DL_ADDRESS="ifnull((SELECT url FROM downloads_url_chains WHERE id=d.id ORDER BY chain_index DESC LIMIT 1), $DL_ADDRESS)" ;;
    esac
}

search_downloads() {
    section "Downloads"
    about "Downloads whose file name or address holds one of your words."
    local log="$LIB/Preferences/com.apple.LaunchServices.QuarantineEventsV2" cond
    if exists "$log"; then
        match_sql LSQuarantineDataURLString LSQuarantineOriginURLString LSQuarantineAgentName; cond="$COND"
        search_db "Recorded downloads" "$log" "SELECT count(*) FROM LSQuarantineEvent WHERE $cond;" \
            "SELECT date(LSQuarantineTimeStamp+$MAC_EPOCH,'unixepoch','localtime'), LSQuarantineAgentName, ifnull(nullif(LSQuarantineDataURLString,''),LSQuarantineOriginURLString) FROM LSQuarantineEvent WHERE $cond ORDER BY LSQuarantineTimeStamp DESC LIMIT 50;"
    else
        row "Recorded downloads" "not present" missing
    fi
    local data cache name profile p
    while IFS='|' read -r data cache name profile p <&3; do
        [ -n "$p" ] || continue
        downloads_layout "$p/History"
        match_sql $DL_COLUMNS; cond="$COND"
        search_db "$name ($profile) downloads list" "$p/History" \
            "SELECT count(DISTINCT d.id) FROM downloads d $DL_JOIN WHERE $cond;" \
            "SELECT date($DL_TIME,'unixepoch','localtime'), replace($DL_PATH, rtrim($DL_PATH, replace($DL_PATH,'/','')), ''), $DL_ADDRESS FROM downloads d $DL_JOIN WHERE $cond GROUP BY d.id ORDER BY d.start_time DESC LIMIT 50;"
    done 3<<PROFILES
$CHROMIUM_PROFILES
PROFILES
    local line n=0 i=0 f
    local -a files firsts
    local IFS="$NL"
    for line in $(where_from_matches "$H/Downloads" "$H/Desktop" "$H/Documents"); do
        files[n]="${line%%$'\001'*}" firsts[n]="${line#*$'\001'}"
        n=$((n + 1))
    done
    IFS=$' \t\n'
    if [ "$n" -gt 0 ]; then
        row_counted "Files that remember where they came from" "$n" match matches found
        days_of "${files[@]}"
        while [ "$i" -lt "$n" ]; do
            f="${files[i]}"
            next_day
            item "$DAY" "${f##*/} ${firsts[i]}" "$f"
            i=$((i + 1))
        done
    else
        row "Files that remember where they came from" "no matches" missing
    fi
}

search_names() {
    section "File and folder names"
    about "Files and folders in your home folder whose name holds one of your words. Library and apps are left out."
    local d i n f m all line hits
    local -a names paths shown
    # The folders that are there; one listing tells whether all of them can be read.
    n=0
    for d in Desktop Documents Downloads Pictures Movies Music; do
        exists "$H/$d" || continue
        names[n]="$d" paths[n]="$H/$d"
        n=$((n + 1))
    done
    if [ "$n" -gt 0 ] && ls -f "${paths[@]}" >/dev/null 2>&1; then
        for f in "${paths[@]}"; do put OK_DIRS "$f" 1; done
    fi
    # One walk over those that can be read. Names travel NUL-separated; a line break inside one
    # rides through the line-based matcher as 0x1E and is put back.
    local -a walked
    for f in "${paths[@]}"; do readable "$f" && walked[${#walked[@]}]="$f"; done
    all=""
    [ ${#walked[@]} -gt 0 ] && all="$(find "${walked[@]}" -mindepth 1 \( -name '*.photoslibrary' -o -name '*.app' \) -prune -o -print0 2>/dev/null \
        | tr '\n\0' '\036\n' | match_names)"
    i=0
    while [ "$i" -le "${#names[@]}" ]; do
        if [ "$i" -lt "${#names[@]}" ]; then
            d="${names[i]}" f="${paths[i]}"
            i=$((i + 1))
            if ! readable "$f"; then row "$d" "blocked by macOS" blocked; loc "$f"; continue; fi
            # This folder's lines of the walk, in the order found.
            hits=""
            IFS="$NL"
            for line in $all; do case "$line" in "$f"/*) hits="$hits$line$NL" ;; esac; done
            IFS=$' \t\n'
        else
            i=$((i + 1))
            d="Home folder"
            hits="$(find "$H" -mindepth 1 -maxdepth 1 ! -name '.*' ! -name Library ! -name Desktop ! -name Documents \
                ! -name Downloads ! -name Pictures ! -name Movies ! -name Music -print0 2>/dev/null \
                | tr '\n\0' '\036\n' | match_names)"
        fi
        count_lines "$hits"; n=$N
        if [ "$n" -eq 0 ]; then row "$d" "no matches" missing; continue; fi
        row_counted "$d" "$n" match matches found
        # The first 50, their days in one run.
        shown=() m=0
        IFS="$NL"
        for f in $hits; do
            [ "$m" -lt 50 ] || break
            shown[m]="${f//$'\036'/$NL}"
            m=$((m + 1))
        done
        IFS=$' \t\n'
        days_of "${shown[@]}"
        for f in "${shown[@]}"; do next_day; item "$DAY" "${f##*/}" "$f"; done
    done
}

search_shell() {
    local f n
    section "Shell history"
    about "Commands you typed that hold one of your words."
    for f in .zsh_history .bash_history; do
        exists "$H/$f" || continue
        n=$(bounded "$H/$f" | match_lines | wc -l)
        n=${n//[!0-9]/}
        if [ "${n:-0}" -gt 0 ]; then row_counted "Shell history ($f)" "$n" match matches found; loc "$H/$f"
        else row "Shell history ($f)" "no matches" missing; fi
    done
}

# ---------------------------------------------------------------------------------------------

bash_at_least() { [ "${BASH_VERSINFO[0]}" -gt "$1" ] || { [ "${BASH_VERSINFO[0]}" = "$1" ] && [ "${BASH_VERSINFO[1]}" -ge "$2" ]; }; }
# Sets NOW, VERSION and USER_NAME for the first record, by the shell where it can tell them.
meta_values() {
    local prompt='\u'
    if bash_at_least 4 2; then printf -v NOW '%(%Y-%m-%d %H:%M:%S)T' -1
    else NOW="$(date '+%Y-%m-%d %H:%M:%S')"; fi
    if [ -x /usr/bin/sw_vers ]; then VERSION="$(/usr/bin/sw_vers -productVersion 2>/dev/null)"
    else VERSION="$(uname -sr 2>/dev/null)"; fi
    USER_NAME=""
    bash_at_least 4 4 && eval 'USER_NAME="${prompt@P}"'
    case "$USER_NAME" in "" | "I have no name!") USER_NAME="$(id -un 2>/dev/null)" ;; esac
}
# Sets CONF: a folder only macOS names (getconf knows it there alone).
darwin_conf() { CONF=""; case "$OSTYPE" in darwin*) CONF="$(getconf "$1" 2>/dev/null)" ;; esac; }


# Profiles are listed once; every section reads these lists.
list_profiles() {
    chromium_profiles
    firefox_profiles "$SUP/Firefox/Profiles"
    FIREFOX_PROFILES="$PROFILES"
}

meta_values
meta "$NOW" "$VERSION" "$USER_NAME"
if [ "$SEARCH" = 1 ]; then
    parse_terms "$TERMS"
    if [ -n "$TERM_LIST" ]; then
        list_profiles
        search_history
        search_downloads
        search_names
        search_shell
    fi
else
    # The first section needs little and is printed at once; the places of the others are
    # gathered in a quiet pass and measured together before they are printed.
    sec_downloads
    list_profiles
    MEASURED="sec_safari sec_chromium sec_firefox sec_tor sec_other_browsers sec_extensions sec_cookies
        sec_thumbnails sec_recent sec_editors sec_media sec_photos_messaging sec_mail_documents sec_meetings
        sec_shell sec_keyboard sec_backups sec_copies sec_trash_downloads sec_notifications sec_activity"
    COLLECT=1
    for s in $MEASURED; do $s; done
    COLLECT=0
    measure_ahead
    sec_safari
    sec_chromium
    sec_firefox
    sec_tor
    sec_other_browsers
    sec_extensions
    sec_cookies
    sec_thumbnails
    sec_recent
    sec_editors
    sec_media
    sec_photos_messaging
    sec_location
    sec_mail_documents
    sec_meetings
    sec_shell
    sec_keyboard
    sec_startup
    sec_backups
    sec_wifi
    sec_copies
    sec_trash_downloads
    sec_notifications
    sec_activity
    sec_disk
    [ "$DEEP" = 1 ] && sec_deep
fi
finish
exit 0
