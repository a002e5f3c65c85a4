# Sources of toolkit/tabs/client: the MDI client shown as tabs, as far as
# the command bars use it.
target_sources(toolkit_tabs PRIVATE
  client/KTPTabClientWnd.cpp
)
