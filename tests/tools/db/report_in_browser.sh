#!/usr/bin/env bash
# The listening report in a real browser. report_browser_test.exe writes the
# pages of fixture files under Wine; chromium, natively and headless, loads
# each page and dumps the DOM it made beside it; then the same program checks
# the dumps. Screenshots of the page (wide, 320 px and dark), of a page with
# a history and of a year in review (light and dark), and a printed
# PDF go to the screenshot folder for a person to look at.
# Usage: report_in_browser.sh TEST_EXE PAGE_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
exe=$1
run_test=$(dirname "$0")/../../../scripts/run-windows-test
pages=$2
shots=$3
rm -rf "$pages"
mkdir -p "$pages" "$shots"
export TALLIX_REPORT_DIR=$pages

timeout 120 "$run_test" "$exe" --gtest_filter='ReportPages.*'

# Each run with a new empty profile, nothing fetched in the background.
browser() {
  local profile
  profile=$(mktemp -d)
  local args=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
              --disable-component-update --disable-sync "--user-data-dir=$profile")
  # The sandbox refuses to run as root.
  [ "$(id -u)" -ne 0 ] || args+=(--no-sandbox)
  local status=0
  timeout 60 chromium "${args[@]}" "$@" 2>>"$pages/chromium.log" || status=$?
  rm -rf "$profile"
  return "$status"
}

for page in report damaged empty history review; do
  browser --dump-dom "file://$pages/$page.html" >"$pages/$page.dom"
done
browser --window-size=1000,1500 --screenshot="$shots/tallix-report.png" "file://$pages/report.html"
browser --window-size=320,1000 --screenshot="$shots/tallix-report-320px.png" "file://$pages/report.html"
browser --force-dark-mode --window-size=1000,1500 --screenshot="$shots/tallix-report-dark.png" "file://$pages/report.html"
browser --window-size=1000,1500 --screenshot="$shots/tallix-report-history.png" "file://$pages/history.html"
browser --window-size=1000,2000 --screenshot="$shots/tallix-year-in-review.png" "file://$pages/review.html"
browser --force-dark-mode --window-size=1000,2000 --screenshot="$shots/tallix-year-in-review-dark.png" "file://$pages/review.html"
# On paper: the print style sheet, as a PDF to look at.
browser --no-pdf-header-footer --print-to-pdf="$shots/tallix-report-print.pdf" "file://$pages/report.html"
[ -s "$shots/tallix-report-print.pdf" ] || { echo "chromium printed no PDF of the report" >&2; exit 1; }

timeout 120 "$run_test" "$exe" --gtest_filter='RenderedReport.*'
