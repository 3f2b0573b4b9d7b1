/*
 * Holds one ApprovalServices for the whole program; until setApprovalServices replaces it, its
 * functions are empty and calling one throws.
 */
#include "orders/approval_services.h"

namespace korva::orders {

namespace {
ApprovalServices& services()
{
    static ApprovalServices s;
    return s;
}
} // namespace

void setApprovalServices(ApprovalServices s) { services() = std::move(s); }
const ApprovalServices& approvalServices() { return services(); }

} // namespace korva::orders
