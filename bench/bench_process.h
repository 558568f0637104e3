// Runs this benchmark program again, in a process of its own, for the figures of
// a first run: a process that has built nothing and freed nothing before pays for
// every page it takes, as a user's first command of a session does.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// Runs this program with `arguments` and returns what it printed; throws when
// it cannot start or does not end with status 0.
inline std::string RunSelf(std::vector<std::string> arguments) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  std::string program = "/proc/self/exe";
  std::vector<char*> argv{program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  const std::string what = arguments.empty() ? std::string() : arguments.front();
  if (failed != 0) {
    close(channel[0]);
    throw std::runtime_error("cannot start the process for " + what);
  }
  std::string output;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(what + " failed");
  return output;
}

// The machine's load over the last minute: figures of a loaded machine are slower.
inline double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0;
}
