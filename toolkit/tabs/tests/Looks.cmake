# Looks tests of toolkit/tabs.
