// Names of the running tool and sub-tool, used in messages.
#include "clset/runtime_msgs.hh"

std::string RT::tname;
std::string RT::stname;
