// The file name of the app test program, as the start-up report gives it.
#pragma once

namespace qarvel {

#ifdef _WIN32
inline constexpr char kTestModule[] = "qarvel_app_tests.exe";
#else
inline constexpr char kTestModule[] = "qarvel_app_tests";
#endif

}  // namespace qarvel
