# Sources of toolkit/tabs/manager.
