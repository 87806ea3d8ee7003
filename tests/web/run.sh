#!/usr/bin/env bash
# Runs the browser test (browser_test.js) against build/web/ (scripts/web.sh builds it):
# installs its driver (playwright-core, pinned in package-lock.json) into build/web-test/
# with npm ci when the lock file changed, and uses Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=build/web-test
mkdir -p "$dir"
if ! cmp -s tests/web/package-lock.json "$dir/package-lock.json" || [ ! -d "$dir/node_modules/playwright-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
chromium=${ROBOGRIP_CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ]; then
  echo "browser test: no chromium on PATH (scripts/install-deps.sh web installs Debian's)" >&2
  exit 1
fi
ROBOGRIP_CHROMIUM=$chromium NODE_PATH="$PWD/$dir/node_modules" node tests/web/browser_test.js build/web "$dir"
