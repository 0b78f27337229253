// Runs inside the program's JavaScript. When the page is hidden (another tab, the phone locked)
// or closed, the game pauses and stores a game in progress at once: a hidden page may be frozen
// or discarded without further notice. The call is synchronous and the game does not sleep in
// it, so it finishes before the browser moves on.
(function () {
  function pageHidden() {
    if (runtimeInitialized && !runtimeExited && !ABORT) {
      Module['_TessarkPageHidden']();
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      pageHidden();
    }
  });
  window.addEventListener('pagehide', pageHidden);
})();
