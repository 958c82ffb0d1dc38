// The island's page: its component and its texts.
export { default } from './WidgetIsland.vue'
export { messages } from './messages'
