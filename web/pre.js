// Runs before the game starts. The data folder ($XDG_DATA_HOME/tumbledown) lives on IndexedDB:
// it is read back before main() and written out after each save (Module.persistData).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/persist';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Saved progress could not be read: ' + error);
    removeRunDependency('persist');
  });
});

// One sync at a time; a save during a sync asks for one more after it, so the last write
// always reaches IndexedDB and a page closed meanwhile loses at most that write.
(function () {
  let syncing = false;
  let again = false;
  function sync() {
    syncing = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('Progress could not be stored: ' + error);
      syncing = false;
      if (again) sync();
      else if (Module.onPersisted) Module.onPersisted();
    });
  }
  Module.persistData = function () {
    if (syncing) again = true;
    else sync();
  };
})();
