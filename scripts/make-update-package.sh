#!/usr/bin/env bash
# Packs an image into a signed software update package (a newc cpio archive of imageInfo.json,
# its detached signature imageInfo.json.sig and the image) that the touch interface lists on a
# USB stick and installs through the updater.
#
#   scripts/make-update-package.sh --key PRIVATE.pem --image FILE --out PACKAGE.kupdate
#       [--version 2.1.0] [--release-date YYYY-MM-DD] [--name NAME] [--code-name NAME]
#       [--target-hardware imx8mm]
#
# The signature is made with "openssl dgst -sha256 -sign" over the exact bytes of imageInfo.json;
# its "Hashes" is the SHA-256 of version, release date, the image's bytes and its size in bytes.
# scripts/run.sh makes a key pair for its run and prints the line that packs for it.
set -euo pipefail

usage() { sed -n '5,7s/^# \{0,1\}//p' "$0" >&2; exit 2; }

key="" image="" out="" version=2.1.0 release_date=$(date +%F) name=korvane-tessaro-image code_name=Dev target_hardware=imx8mm
while [ $# -gt 0 ]; do
  case $1 in
    --key) key=${2:-}; shift 2 ;;
    --image) image=${2:-}; shift 2 ;;
    --out) out=${2:-}; shift 2 ;;
    --version) version=${2:-}; shift 2 ;;
    --release-date) release_date=${2:-}; shift 2 ;;
    --name) name=${2:-}; shift 2 ;;
    --code-name) code_name=${2:-}; shift 2 ;;
    --target-hardware) target_hardware=${2:-}; shift 2 ;;
    -h|--help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "make-update-package.sh: unknown option $1" >&2; usage ;;
  esac
done
[ -n "$key" ] && [ -n "$image" ] && [ -n "$out" ] || usage
[ -f "$key" ] || { echo "make-update-package.sh: no key file $key" >&2; exit 1; }
[ -f "$image" ] || { echo "make-update-package.sh: no image file $image" >&2; exit 1; }
[[ $out == *.kupdate ]] || { echo "make-update-package.sh: the package's name must end in .kupdate: $out" >&2; exit 1; }

json() {  # json TEXT: TEXT as a JSON string
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
image_name=$(basename "$image")
cp "$image" "$stage/$image_name"
size=$(stat -c %s "$image")
hashes=$({ printf '%s%s' "$version" "$release_date"; cat "$image"; printf '%s' "$size"; } | sha256sum | cut -c1-64)
cat > "$stage/imageInfo.json" <<EOF
{
  "Name": $(json "$name"),
  "Version": $(json "$version"),
  "ReleaseDate": $(json "$release_date"),
  "ImageFileName": $(json "$image_name"),
  "ImageHandler": "swupdate",
  "Hashes": "$hashes",
  "ImageSize": "$size",
  "CodeName": $(json "$code_name"),
  "TargetHardware": $(json "$target_hardware"),
  "MetaData": [{"Channel": "development"}]
}
EOF
openssl dgst -sha256 -sign "$key" -out "$stage/imageInfo.json.sig" "$stage/imageInfo.json"
mkdir -p "$(dirname "$out")"
# Written beside the target and moved into place, so that a watcher never lists half a package.
partial=$(mktemp "$(dirname "$out")/.package.XXXXXX")
(cd "$stage" && printf '%s\n' imageInfo.json imageInfo.json.sig "$image_name" | cpio -o -H newc --quiet) > "$partial"
mv "$partial" "$out"
echo "make-update-package.sh: wrote $out (version $version, image $image_name, $size bytes)"
