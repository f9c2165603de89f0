// The headless Calculate command, end to end: the check, both estimates, all ten result texts
// and the option line.

#include <benchmark/benchmark.h>

#include "core/Calculate.h"
#include "core/Estimate.h"

namespace {

void BM_CalculateCommand(benchmark::State& bench) {
  tarvelo::NoWindowOps ops;
  tarvelo::TForm1 form(ops);
  form.FormCreate();
  auto& s = form.State();
  s.EdtVidRate.Text = "1500";
  s.SoundRate.Text = "128";
  s.EdtTime.Text = "90";
  for (auto _ : bench) {
    form.RunEvent(&tarvelo::TForm1::BtnCalculateClick);
    benchmark::DoNotOptimize(s.EdtCdSize.Text().data());
  }
  if (s.EdtCdSize.Text() != "  1063 Mb") bench.SkipWithError("wrong result");
}
BENCHMARK(BM_CalculateCommand);

void BM_WholeMb(benchmark::State& bench) {
  double x = 138.24;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(tarvelo::WholeMb(x));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholeMb);

}  // namespace

BENCHMARK_MAIN();
