#!/bin/sh
# Stand-in for the one-time-code script: kvn_sys_hotp_gen_otp.sh SERIAL CHALLENGE KEYFILE OUTFILE.
# Writes a six-digit code as the first line of OUTFILE: the first eight hexadecimal digits of
# HMAC-SHA-256(key file content, SERIAL ":" CHALLENGE), in decimal, modulo 1000000.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_hotp_gen_otp.sh "$@"
chosen_answer kvn_sys_hotp_gen_otp.sh
[ $# -eq 4 ] || { echo "usage: $0 SERIAL CHALLENGE KEYFILE OUTFILE" >&2; exit 2; }
[ -r "$3" ] || { echo "key file not readable: $3" >&2; exit 3; }
mac=$(printf '%s:%s' "$1" "$2" | openssl dgst -sha256 -hmac "$(cat "$3")" | sed 's/^.*= *//')
code=$(( 0x$(printf '%s' "$mac" | cut -c1-8) % 1000000 ))
printf '%06d\n' "$code" > "$4"
