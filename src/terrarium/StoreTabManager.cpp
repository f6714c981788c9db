/*
 * Switches pages and tab buttons together from a single index, each list walked separately, so
 * their lengths may differ and empty handles are skipped.
 */
#include "terrarium/StoreTabManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Button.h"

void StoreTabManager::Describe(Engine::Fields& fields) {
  fields("pages", pages)("tabs", tabs);
  fields.State("shown", shown_);
  fields.Operation("ChangeTab", &StoreTabManager::ChangeTab);
}

// An index matching no page hides them all.
void StoreTabManager::ChangeTab(int index) {
  shown_ = index;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (Engine::GameObject* page = pages[i].Get()) page->SetActive(static_cast<int>(i) == index);
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (Engine::Button* tab = tabs[i].Get()) tab->interactable = static_cast<int>(i) != index;
}
