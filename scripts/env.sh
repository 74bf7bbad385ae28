# Sourced by the run and test scripts: the environment the program and the tests run in.
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
# Chromium refuses to start as root with its sandbox on; users are never root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
