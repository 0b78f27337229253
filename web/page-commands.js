// Runs inside the program's JavaScript. The page's controls (index.html) reach the game through
// window.TessarkPageCommand(name, value), the same choices the keys make (Commands.h); it is
// false when the game is not running yet or refused the command. The game does not sleep in
// the call, so it may come while the game waits between frames.
(function () {
  window.TessarkPageCommand = function (name, value) {
    if (!runtimeInitialized || runtimeExited || ABORT) {
      return false;
    }
    const stack = stackSave();
    try {
      return Module['_TessarkPageCommand'](allocateUTF8OnStack(String(name)), value | 0) === 1;
    } finally {
      stackRestore(stack);
    }
  };
})();
