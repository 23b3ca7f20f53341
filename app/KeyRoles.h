#pragma once
// The program database's key roles (up, down, left, right, a, b) on the host keys users reach
// for first: the arrow keys, Space and Enter; and on a game controller's D-pad, left stick and
// A and B buttons.
#include "config/Binding.h"
#include "input/PadControl.h"

#include <map>
#include <string>
#include <vector>

namespace brixo {

struct RoleBinding {
    std::string role;
    int hostKey = 0;         // a wxKeyCode
    unsigned machineKey = 0; // 0x0..0xF
};

// The extra bindings for a ROM: one per listed role whose host key the user has not bound to
// any machine key already (`userBindings`). Roles without a host key are left out.
std::vector<RoleBinding> roleBindings(const std::map<std::string, unsigned>& roles,
                                      const std::vector<Binding>& userBindings);

// "Keys: Up 5, Space 6, ..." (host key, then the machine key it presses) for the status bar,
// short enough to show whole with all six roles; empty without bindings.
std::string describeRoleBindings(const std::vector<RoleBinding>& bindings);

// The key role a pad control takes: the D-pad and the stick "up", "down", "left" and "right",
// the buttons "a" and "b".
const std::string& roleOfPadControl(PadControl control);
// The roles in the order of roleOfPadControl's values, each once.
const std::vector<std::string>& padRoles();

} // namespace brixo
