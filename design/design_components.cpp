/*
 * Adds the level rules, the customer and ingredient makers and the two record components they fill
 * to the registry it is given.
 */
#include "design/design_components.h"

#include "design/customer_controller.h"
#include "design/item_controller.h"
#include "design/lv_design_controller.h"
#include "design/stat_customer.h"
#include "design/stat_item.h"
#include "platform/component_registry.h"

void RegisterDesignComponents(ComponentRegistry& registry) {
  registry.Add<LvDesignController>();
  registry.Add<CustomerController>();
  registry.Add<StatCustomer>();
  registry.Add<StatItem>();
  registry.Add<ItemController>();
}
