#include "clset/runtime_msgs.hh"

std::string RT::tname;
std::string RT::stname;
