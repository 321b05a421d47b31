#include "game/game.h"
#include "game/state.h"

// The phase is read once: a phase set by a step takes effect next frame,
// except the fly-away's hand-over, which runs before this read.
void PhaseStep() {
  switch (g.phase) {
    case PhaseIntro: IntroStep(); break;
    case PhaseSpawn: SpawnStep(); break;
    case PhaseFalling: FallingStep(); break;
    case PhaseResting: RestingStep(); break;
    case PhaseRightHanging:
    case PhaseLeftHanging: HangingStep(); break;
    case PhaseMatch: MatchStep(); break;
    case PhaseClear: ClearStep(); break;
    case PhaseLoosen: LoosenStep(); break;
    case PhaseSettle: SettleStep(); break;
    case PhaseAfterLanding: AfterLandingStep(); break;
    case PhaseCheck: CheckStep(); break;
    case PhaseGameOver: GameOverStep(); break;
    default: break;
  }
}

void PlayStep() {
  MascotStep();
  FlyAwayStep();
  PhaseStep();
  DisplayTail();
}
