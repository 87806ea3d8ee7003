/*
 * Describes the chain solver, the end-of-path names and the Bezier path to the type registry and
 * the enum table, binding each text name to a member or value.
 */
#include "platform/solvers/SolverTypes.h"

#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/solvers/BezierPath.h"
#include "platform/solvers/ChainIKSolver.h"

namespace rg {

void RegisterSolverTypes() {
  // Each `Range` follows the field it limits, so a new field has to go after the previous field's
  // range, not between the two. `IsMove` is left out: it is a per-frame request set by code, not
  // part of the stored setup.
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
      .Field("keepTipRotation", &ChainIKSolver::keepTipRotation)
      .Field("floor", &ChainIKSolver::floor)
      .Field("stand", &ChainIKSolver::stand)
      .Field("standBottomRadius", &ChainIKSolver::standBottomRadius)
      .Range(0, 100)
      .Field("standTopRadius", &ChainIKSolver::standTopRadius)
      .Range(0, 100)
      .Field("standHeight", &ChainIKSolver::standHeight)
      .Range(0, 100)
      .Field("linkRadius", &ChainIKSolver::linkRadius)
      .Range(0, 10)
      .Field("tipRadius", &ChainIKSolver::tipRadius)
      .Range(0, 10);
  EnumTable::Register<EndOfPathInstruction>({{"Loop", EndOfPathInstruction::Loop},
                                             {"Reverse", EndOfPathInstruction::Reverse},
                                             {"Stop", EndOfPathInstruction::Stop}});
  // The check hands back the message from `CheckPoints`, the same test `BezierPath` applies when
  // it builds its table, so both accept the same point counts.
  TypeRegistry::Instance()
      .Component<BezierPath>("BezierPath")
      .Field("points", &BezierPath::points)
      .Check([](const BezierPath& path) { return BezierPath::CheckPoints(path.points); });
}

}  // namespace rg
