#include "platform/solvers/SolverTypes.h"

#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/solvers/BezierPath.h"
#include "platform/solvers/ChainIKSolver.h"

namespace rg {

void RegisterSolverTypes() {
  TypeRegistry::Instance()
      .Component<ChainIKSolver>("ChainIKSolver")
      .Field("root", &ChainIKSolver::root)
      .Field("tip", &ChainIKSolver::tip)
      .Field("target", &ChainIKSolver::target)
      .Field("pole", &ChainIKSolver::pole)
      .Field("iterations", &ChainIKSolver::iterations)
      .Range(0, ChainIKSolver::kMaxIterations)
      .Field("tolerance", &ChainIKSolver::tolerance)
      .Range(0, 1)
      .Field("keepTipRotation", &ChainIKSolver::keepTipRotation);
  EnumTable::Register<EndOfPathInstruction>({{"Loop", EndOfPathInstruction::Loop},
                                             {"Reverse", EndOfPathInstruction::Reverse},
                                             {"Stop", EndOfPathInstruction::Stop}});
  TypeRegistry::Instance()
      .Component<BezierPath>("BezierPath")
      .Field("points", &BezierPath::points)
      .Check([](const BezierPath& path) { return BezierPath::CheckPoints(path.points); });
}

}  // namespace rg
