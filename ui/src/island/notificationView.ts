import type { NotificationInfo } from '../host'
import type { Translate } from './phrase'

export type AppIcon = 'qq' | 'dingtalk' | 'mail' | 'wechat' | 'logo'

/** A notification as the host reported it, each field a string. */
export interface NotificationFields {
  title: string
  appName: string
  body: string
}

export interface NotificationTexts extends NotificationFields {
  icon: AppIcon
}

export function appIconFor(appName: string): AppIcon {
  const name = appName.toLowerCase()
  if (name.includes('qq')) return 'qq'
  if (name.includes('钉钉') || name.includes('dingtalk')) return 'dingtalk'
  if (name.includes('mail') || name.includes('邮件')) return 'mail'
  if (name.includes('wechat') || name.includes('微信')) return 'wechat'
  return 'logo'
}

const text = (v: unknown) => (typeof v === 'string' ? v : '')

export const notificationFields = (n: NotificationInfo): NotificationFields => ({
  title: text(n.title),
  appName: text(n.app_name),
  body: text(n.body),
})

/** What the notification view shows: a title and body of its own where the app gave none. */
export function notificationTexts({ title, appName, body }: NotificationFields, t: Translate): NotificationTexts {
  return {
    title: title !== '' && title !== appName ? title : t('notification.title'),
    appName,
    body: body !== '' ? body : title === appName ? t('notification.body') : title,
    icon: appIconFor(appName),
  }
}
