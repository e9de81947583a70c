# The least wall time of RUNS (default five) runs of "$@", in seconds: sourced by the
# benchmark scripts that time whole commands side by side.
best() {
    local least=
    for ((run = 0; run < ${RUNS:-5}; run++)); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        least=$(awk -v a="$least" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
            'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$least"
}
