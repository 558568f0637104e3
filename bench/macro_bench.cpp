// The macro interpreter against Lua 5.4 on the same programs, each written
// once in either language: an arithmetic loop of 2*10^7 passes in the forms a
// user writes it (a `for` counting with `i = i + 1` or `i++`, a `while`; a plain
// sum or a body with `%`), recursive fib(30), and an array of 10^5 elements
// filled and summed 200 times. The Lua side is written as a Lua programmer
// writes it (locals, numeric for, or while where ours is a while, a table
// filled by index from 1), so that the anchor is Lua at its ordinary best.
//
// Each iteration runs both, in this process, from source text (parse included),
// and reports the CPU seconds of each and their ratio (ours / Lua's) as
// counters; the run stops with an error when the two disagree on the program's
// result. The *_MacroThread variants run ours as the program's macro thread
// does: on a worker thread of its own, with the run reading the program's stop
// flag.
#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>

#include "macro/generic_var.h"
#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/macro_thread.h"
#include "macro/parse_macro.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

struct Program {
  const char* macro;  // leaves its answer in the global `flow`
  const char* lua;    // returns its answer
  // Where the languages' answers differ (`%` truncates its operands to 32-bit
  // integers in ours, with saturation), each side's answer as worked out here;
  // else the two must agree.
  double (*ourAnswer)() = nullptr;
  double (*luaAnswer)() = nullptr;
};

// The answers of the `%` loops: the sum of (i * i) % 7 for i below 2*10^7.
double ModuloSumOurs() {
  double s = 0;
  for (double i = 0; i < 20000000; i = i + 1) s = s + RemainderOf(i * i, 7);
  return s;
}
double ModuloSumLua() {
  long long s = 0;
  for (long long i = 0; i < 20000000; ++i) s += (i * i) % 7;
  return static_cast<double>(s);
}

const Program kLoop{
    "double flow;\n"
    "main() {\n"
    "  double i, s;\n"
    "  for (i = 0; i < 20000000; i = i + 1) { s = s + i * 2; }\n"
    "  flow = s;\n"
    "}\n",
    "local s = 0\n"
    "for i = 0, 19999999 do s = s + i * 2 end\n"
    "return s\n"};

const Program kLoopIncrement{
    "double flow;\n"
    "main() {\n"
    "  double i, s;\n"
    "  for (i = 0; i < 20000000; i++) { s = s + i * 2; }\n"
    "  flow = s;\n"
    "}\n",
    "local s = 0\n"
    "for i = 0, 19999999 do s = s + i * 2 end\n"
    "return s\n"};

const Program kModulo{
    "double flow;\n"
    "main() {\n"
    "  double i, s;\n"
    "  for (i = 0; i < 20000000; i = i + 1) { s = s + (i * i) % 7; }\n"
    "  flow = s;\n"
    "}\n",
    "local s = 0\n"
    "for i = 0, 19999999 do s = s + (i * i) % 7 end\n"
    "return s\n",
    &ModuloSumOurs, &ModuloSumLua};

const Program kModuloIncrement{
    "double flow;\n"
    "main() {\n"
    "  double i, s;\n"
    "  for (i = 0; i < 20000000; i++) { s = s + (i * i) % 7; }\n"
    "  flow = s;\n"
    "}\n",
    "local s = 0\n"
    "for i = 0, 19999999 do s = s + (i * i) % 7 end\n"
    "return s\n",
    &ModuloSumOurs, &ModuloSumLua};

const Program kModuloWhile{
    "double flow;\n"
    "main() {\n"
    "  double i, s;\n"
    "  i = 0;\n"
    "  while (i < 20000000) { s = s + (i * i) % 7; i = i + 1; }\n"
    "  flow = s;\n"
    "}\n",
    "local s, i = 0, 0\n"
    "while i < 20000000 do s = s + (i * i) % 7; i = i + 1 end\n"
    "return s\n",
    &ModuloSumOurs, &ModuloSumLua};

const Program kFib{
    "double flow;\n"
    "double fib(double n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
    "main() { flow = fib(30); }\n",
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "return fib(30)\n"};

const Program kArray{
    "double flow;\n"
    "double a[100000];\n"
    "main() {\n"
    "  double r, i, s;\n"
    "  for (r = 0; r < 200; r = r + 1) {\n"
    "    for (i = 0; i < 100000; i = i + 1) { a[i] = i; }\n"
    "    for (i = 0; i < 100000; i = i + 1) { s = s + a[i]; }\n"
    "  }\n"
    "  flow = s;\n"
    "}\n",
    "local a = {}\n"
    "local s = 0\n"
    "for r = 1, 200 do\n"
    "  for i = 1, 100000 do a[i] = i - 1 end\n"
    "  for i = 1, 100000 do s = s + a[i] end\n"
    "end\n"
    "return s\n"};

double RunOurs(const char* text, bool stoppable) {
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, text, std::make_shared<MacroAutoRunGraphics>(),
                   std::make_shared<MacroAutoRunSystem>(), std::make_shared<MacroAutoRunCommand>());
  if (stoppable) macro.SetStopRequest(&MacroInterface.StopRequested);
  AnsiString error;
  if (!RunToEnd(macro, error)) throw std::runtime_error(error);
  return macro.FindVariable("flow")->Elements[0]->Number;
}

double RunLua(const char* text) {
  lua_State* state = luaL_newstate();
  luaL_openlibs(state);
  if (luaL_dostring(state, text) != LUA_OK) {
    const std::string error = lua_tostring(state, -1);
    lua_close(state);
    throw std::runtime_error(error);
  }
  const double result = lua_tonumber(state, -1);
  lua_close(state);
  return result;
}

// The CPU seconds of this thread: the machine's other load does not count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& run, double& result) {
  const double start = ThreadSeconds();
  result = run();
  return ThreadSeconds() - start;
}

// Ours on a worker thread, as the macro thread runs it: the worker's CPU seconds.
double SecondsOnWorker(const char* text, double& result) {
  double seconds = 0;
  std::string failure;
  std::thread worker([&] {
    try {
      seconds = Seconds([&] { return RunOurs(text, true); }, result);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  worker.join();
  if (!failure.empty()) throw std::runtime_error(failure);
  return seconds;
}

void Compare(benchmark::State& state, const Program& program, bool macroThread = false) {
  double ours = 0;
  double lua = 0;
  for (auto _ : state) {
    double ourResult = 0;
    double luaResult = 0;
    ours += macroThread ? SecondsOnWorker(program.macro, ourResult)
                        : Seconds([&] { return RunOurs(program.macro, false); }, ourResult);
    lua += Seconds([&] { return RunLua(program.lua); }, luaResult);
    const bool agree = program.ourAnswer != nullptr
                           ? ourResult == program.ourAnswer() && luaResult == program.luaAnswer()
                           : ourResult == luaResult;
    if (!agree) {
      state.SkipWithError("the two interpreters disagree");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["lua_s"] = lua / n;
  state.counters["ratio"] = lua > 0 ? ours / lua : 0;
}

void BM_Loop(benchmark::State& state) { Compare(state, kLoop); }
void BM_LoopIncrement(benchmark::State& state) { Compare(state, kLoopIncrement); }
void BM_Modulo(benchmark::State& state) { Compare(state, kModulo); }
void BM_ModuloIncrement(benchmark::State& state) { Compare(state, kModuloIncrement); }
void BM_ModuloWhile(benchmark::State& state) { Compare(state, kModuloWhile); }
void BM_Fib(benchmark::State& state) { Compare(state, kFib); }
void BM_Array(benchmark::State& state) { Compare(state, kArray); }
void BM_Loop_MacroThread(benchmark::State& state) { Compare(state, kLoop, true); }
void BM_Fib_MacroThread(benchmark::State& state) { Compare(state, kFib, true); }
void BM_Array_MacroThread(benchmark::State& state) { Compare(state, kArray, true); }

BENCHMARK(BM_Loop)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LoopIncrement)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Modulo)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ModuloIncrement)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ModuloWhile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Fib)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Array)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Loop_MacroThread)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Fib_MacroThread)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Array_MacroThread)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
