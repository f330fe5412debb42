#!/usr/bin/env bash
# Every folder under src/ may include only folders built before it. Prints each include that
# reaches upwards (file:line) and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform core dialogs link curves gen1 gen2 editor views custlin calibration reports shell app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
# link and curves sit side by side, as do gen1 and gen2: neither of a pair includes the other.
declare -A peer=([link]=curves [curves]=link [gen1]=gen2 [gen2]=gen1)
bad=0
while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; inc=${rest#*:}
  from=${file#src/}; from=${from%%/*}
  to=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$inc")
  [[ -n ${rank[$from]+x} && -n ${rank[$to]+x} ]] || continue
  if (( ${rank[$to]} > ${rank[$from]} )) || [[ ${peer[$from]:-} == "$to" ]]; then
    echo "$file:$line: $from includes $to, which is built after it"
    bad=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"[a-z0-9_]+/' src --include='*.h' --include='*.cpp')
# The state library holds no windows.
if grep -rnE '#\s*include\s+<(QWidget|QDialog|QMainWindow|QLabel|QLineEdit|QPushButton|QToolButton|QApplication|QMessageBox|QtWidgets)' src/core; then
  echo "src/core includes a widget header"
  bad=1
fi
exit $bad
