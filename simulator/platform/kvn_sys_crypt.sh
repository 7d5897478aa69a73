#!/bin/sh
# Stand-in for the device's secret-encryption script, with the same interface:
#   genkey -k KEYFILE
#   delkey -k KEYFILE   (destroys the key and its policy file; a missing key counts as destroyed)
#   encrypt|decrypt -p POLICYFILE -i SOURCE -o TARGET   (the key is POLICYFILE without ".policy.conf")
# The cipher is AES-256-CBC with a key derived from the key file, then HMAC-SHA-256 over the
# ciphertext (encrypt-then-MAC): a text that was not made with this key fails to decrypt.
# Answers can be chosen per operation: kvn_sys_crypt.sh.genkey.exit, .stderr, .hang.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_crypt.sh "$@"
operation=${1:-}
chosen_answer "kvn_sys_crypt.sh.$operation"
shift
key="" policy="" source="" target=""
while [ $# -gt 1 ]; do
    case "$1" in
    -k) key=$2 ;;
    -p) policy=$2 ;;
    -i) source=$2 ;;
    -o) target=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
fail() { echo "$*" >&2; exit 1; }

case "$operation" in
genkey)
    [ -n "$key" ] || fail "genkey: no key file given"
    mkdir -p "$(dirname "$key")" || fail "genkey: cannot create key directory"
    (umask 077 && openssl rand -out "$key" 32) || fail "genkey: cannot write key"
    printf 'cipher=aes-256-cbc+hmac-sha256\n' > "$key.policy.conf"
    exit 0
    ;;
delkey)
    [ -n "$key" ] || fail "delkey: no key file given"
    rm -f -- "$key" "$key.policy.conf" || fail "delkey: cannot remove the key"
    [ ! -e "$key" ] || fail "delkey: the key is still there"
    exit 0
    ;;
encrypt | decrypt)
    [ -n "$policy" ] && [ -n "$source" ] && [ -n "$target" ] || fail "$operation: missing argument"
    key=${policy%.policy.conf}
    [ -f "$key" ] || fail "$operation: key not found"
    [ -f "$source" ] || fail "$operation: source not found"
    secret=$(od -An -tx1 -v "$key" | tr -d ' \n')
    KVN_CRYPT_SECRET=$secret
    export KVN_CRYPT_SECRET
    work=$(mktemp -d) || fail "$operation: no temp dir"
    trap 'rm -rf "$work"' EXIT
    mac() { openssl dgst -sha256 -mac HMAC -macopt "hexkey:$secret" -binary "$1"; }
    if [ "$operation" = encrypt ]; then
        openssl enc -aes-256-cbc -pbkdf2 -salt -pass env:KVN_CRYPT_SECRET -in "$source" -out "$work/body" ||
            fail "encrypt: cipher failed"
        mac "$work/body" > "$work/mac" || fail "encrypt: mac failed"
        cat "$work/mac" "$work/body" > "$target" || fail "encrypt: cannot write target"
    else
        size=$(wc -c < "$source")
        [ "$size" -gt 32 ] || fail "decrypt: input too short"
        head -c 32 "$source" > "$work/mac"
        tail -c +33 "$source" > "$work/body"
        mac "$work/body" > "$work/expected" || fail "decrypt: mac failed"
        cmp -s "$work/mac" "$work/expected" || fail "decrypt: authentication failed"
        openssl enc -d -aes-256-cbc -pbkdf2 -pass env:KVN_CRYPT_SECRET -in "$work/body" -out "$target" ||
            fail "decrypt: cipher failed"
    fi
    exit 0
    ;;
*) fail "usage: kvn_sys_crypt.sh genkey|delkey|encrypt|decrypt ..." ;;
esac
