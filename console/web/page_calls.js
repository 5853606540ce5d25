// The page's side of console/web/page_calls.hpp. The page passes an object `page` among the module's
// settings with: write(fd, bytes), keys (an array of byte values, filled as keys are pressed),
// wakeWaiter (set here while the module waits, called by the page when keys arrive), end(status)
// (which throws, to leave the module), and onStackRanOut.
mergeInto(LibraryManager.library, {
  page_write: function(fd, data, count) {
    // The terminal parses its input later: the bytes are copied, not viewed in the module's memory.
    Module['page'].write(fd, HEAPU8.slice(data, data + count));
  },

  page_take_keys: function(data, room) {
    var keys = Module['page'].keys;
    var count = Math.min(room, keys.length);
    HEAPU8.set(keys.splice(0, count), data);
    return count;
  },

  page_discard_keys: function() {
    Module['page'].keys.length = 0;
  },

  page_wait_for_keys: function(timeout_ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module['page'];
      if (page.keys.length > 0) {
        wakeUp(1);
        return;
      }
      var timer = null;
      page.wakeWaiter = function() {
        page.wakeWaiter = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp(1);
      };
      if (timeout_ms >= 0) {
        timer = setTimeout(function() {
          page.wakeWaiter = null;
          wakeUp(0);
        }, timeout_ms);
      }
    });
  },

  page_end: function(status) {
    Module['page'].end(status);
    throw 'unwind';  // end() throws; should it not, the module is still left here
  },

  // The stack check's call when the stack pointer would go below the stack: instead of emscripten's
  // abort, the console's own 202 stop, on the whole stack again (the frames that ran out are never
  // returned to: the stop ends the program).
  __handle_stack_overflow__deps: ['emscripten_stack_get_base'],
  __handle_stack_overflow: function(requested) {
    stackRestore(_emscripten_stack_get_base());
    Module['_page_stack_ran_out']();
  },
});
