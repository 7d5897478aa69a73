# The kernel's reserved local ports (net.ipv4.ip_local_reserved_ports): ports it never picks for
# an outgoing connection, so that a service finds its fixed port free however many connections
# the stack opens. The instrument's image reserves its services' ports; a run does the same for
# its own while it lasts. Source this file, then call reserve_ports and, at the end, release_ports.
RESERVED_PORTS_FILE=/proc/sys/net/ipv4/ip_local_reserved_ports
PORTS_RESERVED=()  # what this run added to the list
# What a run added, kept where only root writes and a reboot empties, as it empties the list:
# a run killed outright leaves it for the next run to take back.
PORTS_RECORD=/run/korvane-run.reserved-ports

reserved_port_list() {  # reserved_port_list: the reserved ports, one a line
  tr ',' '\n' < "$RESERVED_PORTS_FILE" | awk -F- 'NF { for (p = $1; p <= (NF > 1 ? $2 : $1); p++) print p }'
}

port_ranges() {  # port_ranges: ports on standard input as the kernel's list of ranges ("a-b,c")
  sort -nu | awk 'NR > 1 && $1 == last + 1 { last = $1; next }
                  NR > 1 { out = out sep (first == last ? first : first "-" last); sep = "," }
                  { first = last = $1 }
                  END { if (NR) out = out sep (first == last ? first : first "-" last); print out }'
}

reserve_ports() {  # reserve_ports PORT...: reserves those of the outgoing range that are not reserved yet
  local low high port wanted=()
  read -r low high < /proc/sys/net/ipv4/ip_local_port_range
  local reserved
  reserved=" $(reserved_port_list | tr '\n' ' ') "
  for port in "$@"; do
    ((port >= low && port <= high)) && [[ $reserved != *" $port "* ]] && [[ " ${wanted[*]} " != *" $port "* ]] && wanted+=("$port")
  done
  [ ${#wanted[@]} -gt 0 ] || return 0
  local list
  list=$({ reserved_port_list; printf '%s\n' "${wanted[@]}"; } | port_ranges)
  if { echo "$list" > "$RESERVED_PORTS_FILE"; } 2>/dev/null; then
    PORTS_RESERVED=("${wanted[@]}")
    { printf '%s\n' "${wanted[@]}" > "$PORTS_RECORD"; } 2>/dev/null || true
    echo "run.sh: ports ${wanted[*]} reserved from the outgoing range ($low-$high) while the run lasts"
  else
    echo "run.sh: ports ${wanted[*]} lie in the outgoing range ($low-$high) and could not be reserved" \
         "(writing $RESERVED_PORTS_FILE needs root): a connection may take one before its service listens" >&2
  fi
}

release_ports() {  # release_ports: takes back what reserve_ports added
  [ ${#PORTS_RESERVED[@]} -gt 0 ] || return 0
  local list
  list=$(reserved_port_list | { grep -vxF -f <(printf '%s\n' "${PORTS_RESERVED[@]}") || true; } | port_ranges)
  if echo "$list" > "$RESERVED_PORTS_FILE"; then
    rm -f "$PORTS_RECORD"
  else
    echo "run.sh: could not release the reserved ports ${PORTS_RESERVED[*]}" >&2
  fi
  PORTS_RESERVED=()
}

release_left_ports() {  # release_left_ports: takes back what a run that could not release them recorded
  [ -f "$PORTS_RECORD" ] && [ -O "$PORTS_RECORD" ] || return 0
  local port left=()
  while read -r port; do [[ $port =~ ^[0-9]+$ ]] && left+=("$port"); done < "$PORTS_RECORD"
  PORTS_RESERVED=("${left[@]}")
  [ ${#left[@]} -eq 0 ] || echo "run.sh: taking back the ports ${left[*]} that a run killed outright had reserved"
  release_ports
}
