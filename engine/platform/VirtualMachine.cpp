/*
 * Holds one process-wide pointer without owning it; a later set simply replaces it.
 */
#include "engine/platform/VirtualMachine.h"

namespace eng {
namespace {
VirtualMachine* gVirtualMachine = nullptr;
}

VirtualMachine* virtualMachine() {
    return gVirtualMachine;
}
void setVirtualMachine(VirtualMachine* vm) {
    gVirtualMachine = vm;
}

}  // namespace eng
