// What the sanitizer runtime is told, for the Qt test programs only (the sanitizer build
// calls these at start-up; other builds never do).

// Leaks: fontconfig and Qt's font database keep what they read until the process ends; those
// reports are let pass. The browser's test program also lets pass what the WebEngine library
// (Chromium) and udev, which it loads, keep after the engine is shut down: every report there
// lies inside libQt6WebEngineCore. A leak allocated by our code elsewhere is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:QFontconfigDatabase\n"
#ifdef TAVRIN_BROWSER_TESTS
           "leak:libQt6WebEngineCore.so\n"
           "leak:libudev.so\n"
#endif
        ;
}

#ifdef TAVRIN_BROWSER_TESTS
// The WebEngine library's own code deletes objects through a base of another size
// (new-delete-type-mismatch inside libQt6WebEngineCore, not ours): that one check is off in
// the browser's test program, the rest of AddressSanitizer stays on. ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif
