// Built into every program that links the window backend, under LeakSanitizer only. SDL
// starts D-Bus and, by design, never shuts it down (libdbus may still be in use by others in
// the process), so libdbus's connection buffers are still held at exit: they are not the
// program's leak. Nothing is said about them either, so that standard error holds the
// program's own messages only.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
