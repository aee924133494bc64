// Runtime functions that SDL's audio calls from its inline JavaScript, which
// the linker cannot see: its audio context resumes itself at the first touch
// or key, as browsers start sound only then.
mergeInto(LibraryManager.library, {
  game_runtime_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  game_runtime_deps: function () {},
});
