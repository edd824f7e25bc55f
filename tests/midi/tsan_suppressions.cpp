// Suppressions for ThreadSanitizer, read at start-up (unused in other builds). Both cover
// locks that TSan cannot see, in code that is not instrumented; our own code gets no cover.
// - glibc's tzset_internal replaces its cached TZ name under glibc's internal tzset_lock on
//   every local-time conversion when TZ is unset; QSettings converts file times on each read.
// - Qt Core is not built with TSan and its QMutex waits on futexes directly, so the cache of
//   settings files that QSettings shares between threads looks unguarded.
extern "C" const char* __tsan_default_suppressions() {
    return "race:tzset_internal\n"
           "called_from_lib:libQt6Core.so.6\n"
           "race:libQt6Core.so.6\n";
}
