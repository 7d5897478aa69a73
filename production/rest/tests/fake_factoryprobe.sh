#!/bin/sh
# Stands in for the end-test command line behind sudo: one behaviour per command word.
case "$1" in
    -l) printf 'GET_ALPHA                  read alpha\n                           more usage\nSET_BETA <x>               set beta\nHARD_RESET                 reset\n' ;;
    GET_ECHO | SET_ECHO)
        word=$1
        shift
        printf '{"id":"%s","argc":%d,"args":"%s","via":"%s"}' "$word" "$#" "$*" "$KVN_FACTORYLOG_VIA"
        ;;
    SET_SLOW | GET_FW_VERSION | GET_SLOW) sleep 1.5; printf '{"id":"%s"}' "$1" ;;
    GET_FAILING) printf '{"id":"GET_FAILING","cmd_execution_status":"ERROR"}'; exit 3 ;;
    GET_TEXT) echo "plain text"; printf 'first error line  \nsecond\n' >&2 ;;
    GET_SILENT) ;;
    SET_HANG) sleep 30 ;;
    *) printf '{"id":"%s"}' "$1" ;;
esac
