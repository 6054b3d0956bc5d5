#pragma once

// Exports of the framework library: classes and data marked KVO_API are
// exported by KVOR1699.DLL and imported by the programs and plug-ins.
#if defined(_WIN32)
#  if defined(KVO_BUILD_FRAMEWORK)
#    define KVO_API __declspec(dllexport)
#  else
#    define KVO_API __declspec(dllimport)
#  endif
#else
#  define KVO_API
#endif
