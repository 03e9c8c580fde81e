#include "screens/click_wait.h"

#include "anim/lipsync.h"
#include "reader/step_timer.h"
#include "screens/pointer.h"
#include "sound/wave.h"

namespace quillo {

void EndClickWait(Engine& e, bool resume) {
  if (!e.core.ClickWaiting) return;
  e.core.ClickWaiting = 0;
  StopClickIndicator(e);
  StopStepTimer(e);
  if (resume) RestartStepTimer(e, e.script.StepPeriod);
  StopTalking(e);
  StopPageVoice(e);
}

}  // namespace quillo
