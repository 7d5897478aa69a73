#!/bin/sh
# Stand-in for the key script: kvn_sys_crypto_generate_key.sh SERIAL DIRECTORY.
# Writes a fresh key pair's public halves, base64 encoded, to DIRECTORY/kvn_ssh_key.pub.b64
# (an SSH public key line) and DIRECTORY/kvn_rsa_key.public.pem.b64 (a PEM public key).
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_crypto_generate_key.sh "$@"
chosen_answer kvn_sys_crypto_generate_key.sh
[ $# -eq 2 ] || { echo "usage: $0 SERIAL DIRECTORY" >&2; exit 2; }
mkdir -p "$2" || exit 3
work=$(mktemp -d) || exit 3
trap 'rm -rf "$work"' EXIT
openssl genpkey -algorithm ed25519 -out "$work/key" 2>/dev/null || exit 4
openssl pkey -in "$work/key" -pubout -out "$work/public.pem" || exit 4
raw=$(openssl pkey -in "$work/key" -pubout -outform DER | tail -c 32 | base64 -w 0)
printf 'ssh-ed25519 %s kvn-%s\n' "$raw" "$1" | base64 -w 0 > "$2/kvn_ssh_key.pub.b64"
base64 -w 0 "$work/public.pem" > "$2/kvn_rsa_key.public.pem.b64"
