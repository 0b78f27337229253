// Runs inside the program's JavaScript, before start-up: SDL's preference folder lives under
// /libsdl, which is mounted on the browser's IndexedDB and filled from it before main runs,
// so the settings of the last visit are there when the game reads them. PlatformWeb.cpp
// copies the folder back after every save.
Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tessark-settings');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('Tessark: settings from the browser could not be read: ' + error);
    }
    removeRunDependency('tessark-settings');
  });
});
