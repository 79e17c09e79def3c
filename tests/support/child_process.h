// Another program run from a test as its own process: its arguments, exactly the environment
// given, a working folder, its standard output and error sent to files, and a time limit after
// which it is killed. Header-only and free of the test framework.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orbel::test {

struct ChildProcess {
  std::vector<std::string> argv;  // argv[0]: the program file
  std::vector<std::string> env;   // "NAME=value": the child's whole environment
  std::string cwd;                // "": the caller's working folder
  std::string out, err;           // files for its standard output and error (the same: both in
                                  // one); "": the caller's
  std::chrono::milliseconds limit = std::chrono::minutes(2);
};

// This process's environment without the variables whose "NAME=value" begins with one of
// `prefixes` ("ORBEL_", "HOME=").
inline std::vector<std::string> EnvironmentWithout(std::initializer_list<const char*> prefixes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string item = *e;
    bool dropped = false;
    for (const char* prefix : prefixes) dropped = dropped || item.rfind(prefix, 0) == 0;
    if (!dropped) env.push_back(item);
  }
  return env;
}

// The sanitizers' settings of this process ("ASAN_OPTIONS=..."), for a child's environment.
inline std::vector<std::string> SanitizerSettings() {
  std::vector<std::string> keep;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) keep.push_back(std::string(name) + "=" + value);
  return keep;
}

// Runs the child to its end and answers its exit status: 128 and the signal when a signal ended
// it, -1 when it could not start or ran over its limit (it is killed then; *overTime says so).
inline int RunChild(const ChildProcess& child, bool* overTime = nullptr) {
  if (overTime) *overTime = false;
  if (child.argv.empty()) return -1;
  std::vector<std::string> argText = child.argv, envText = child.env;
  std::vector<char*> argv, envp;
  for (std::string& a : argText) argv.push_back(a.data());
  for (std::string& e : envText) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!child.out.empty()) posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!child.err.empty() && child.err == child.out) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else if (!child.err.empty()) posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!child.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.cwd.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + child.limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      if (overTime) *overTime = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace orbel::test
