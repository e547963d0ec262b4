#!/bin/sh
# Makes a release from an installed Vellumark.app: on a Mac it first signs and notarises the bundle
# with the identity of the person releasing, then writes the update archive (a zip whose top level
# is exactly "Vellumark.app", links and executable bits kept) and the feed entry "release.json".
#
#   scripts/release.sh <path/to/Vellumark.app> <output folder> [release notes file]
#
# Settings come from the environment of the person releasing, never from the repository:
#   VELLUMARK_RELEASE_URL     where the archive will be published (https, on an update host);
#                             default https://vellumark.app/download/Vellumark-<version>.zip
#   VELLUMARK_UPDATE_HOSTS    the hosts the updater accepts; default "vellumark.app downloads.pellowin.com"
#   VELLUMARK_SIGN_IDENTITY   a Developer ID Application identity; unset: the bundle is left as it is
#   VELLUMARK_NOTARY_PROFILE  a notarytool keychain profile; unset: the bundle is not notarised
set -eu

fail() { printf 'release: %s\n' "$1" >&2; exit 1; }

[ $# -ge 2 ] && [ $# -le 3 ] || fail "usage: release.sh <Vellumark.app> <output folder> [notes file]"
bundle=${1%/}
out=$2
notes=${3:-}
[ "$(basename "$bundle")" = "Vellumark.app" ] || fail "the bundle must be named Vellumark.app"
[ -d "$bundle/Contents" ] || fail "no bundle at $bundle"
[ -z "$notes" ] || [ -f "$notes" ] || fail "no notes file at $notes"
mkdir -p "$out"

# The version the bundle's Info.plist carries.
plist="$bundle/Contents/Info.plist"
if [ "$(uname)" = Darwin ]; then
    version=$(plutil -extract CFBundleShortVersionString raw -o - "$plist")
else
    version=$(sed -n '/<key>CFBundleShortVersionString<\/key>/{n;s/.*<string>\(.*\)<\/string>.*/\1/p;}' "$plist")
fi
[ -n "$version" ] || fail "no CFBundleShortVersionString in $plist"

url=${VELLUMARK_RELEASE_URL:-https://vellumark.app/download/Vellumark-$version.zip}
hosts=${VELLUMARK_UPDATE_HOSTS:-vellumark.app downloads.pellowin.com}
case $url in
    https://*) ;;
    *) fail "the archive must be published over https: $url" ;;
esac
authority=${url#https://}
authority=${authority%%/*}
authority=${authority%%\?*}
authority=${authority##*@}
host=${authority%:*}
case " $hosts " in
    *" $host "*) ;;
    *) fail "$host is not an update host ($hosts)" ;;
esac

if [ -n "${VELLUMARK_SIGN_IDENTITY:-}" ]; then
    codesign --force --deep --options runtime --timestamp --sign "$VELLUMARK_SIGN_IDENTITY" "$bundle"
fi

archive="$out/Vellumark-$version.zip"
pack() {
    rm -f "$archive"
    if command -v ditto >/dev/null 2>&1; then
        # No resource forks or extended attributes: the archive holds the bundle's files alone.
        ditto -c -k --norsrc --noextattr --keepParent "$bundle" "$archive"
    else
        parent=$(cd "$(dirname "$bundle")" && pwd)
        target=$(cd "$out" && pwd)/$(basename "$archive")
        (cd "$parent" && zip -q -r -y -X "$target" Vellumark.app)
    fi
}
pack
if [ -n "${VELLUMARK_NOTARY_PROFILE:-}" ]; then
    xcrun notarytool submit "$archive" --keychain-profile "$VELLUMARK_NOTARY_PROFILE" --wait
    xcrun stapler staple "$bundle"
    pack
fi

if command -v sha256sum >/dev/null 2>&1; then
    sha256=$(sha256sum "$archive" | cut -d ' ' -f 1)
else
    sha256=$(shasum -a 256 "$archive" | cut -d ' ' -f 1)
fi
size=$(wc -c < "$archive" | tr -d ' ')

# Standard input as one JSON string.
json() {
    LC_ALL=C awk '
        BEGIN { ORS = ""; printf "\""; for (i = 1; i < 32; i++) code[sprintf("%c", i)] = i }
        {
            if (NR > 1) printf "\\n"
            n = length($0)
            for (i = 1; i <= n; i++) {
                c = substr($0, i, 1)
                if (c == "\\") printf "\\\\"
                else if (c == "\"") printf "\\\""
                else if (c in code) printf "\\u%04x", code[c]
                else printf "%s", c
            }
        }
        END { printf "\"" }'
}

{
    printf '{\n'
    printf '  "version": %s,\n' "$(printf '%s' "$version" | json)"
    printf '  "url": %s,\n' "$(printf '%s' "$url" | json)"
    printf '  "sha256": "%s",\n' "$sha256"
    printf '  "size": %s,\n' "$size"
    if [ -n "$notes" ]; then
        printf '  "notes": %s,\n' "$(json < "$notes")"
    else
        printf '  "notes": "",\n'
    fi
    printf '  "date": "%s"\n' "$(date -u +%Y-%m-%d)"
    printf '}\n'
} > "$out/release.json"

printf '%s\n%s\n' "$archive" "$out/release.json"
