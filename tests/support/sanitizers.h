#ifndef PANELSMITH_TESTS_SANITIZERS_H
#define PANELSMITH_TESTS_SANITIZERS_H

#if defined(__SANITIZE_ADDRESS__)
#define PANELSMITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PANELSMITH_ADDRESS_SANITIZER 1
#endif
#endif

// Whether this build runs under AddressSanitizer. It reserves terabytes of
// address space and keeps freed memory in quarantine, so a bound on the
// address space or on the resident memory means nothing there.
#ifdef PANELSMITH_ADDRESS_SANITIZER
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

#endif
